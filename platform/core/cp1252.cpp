#include "platform/core/cp1252.h"

namespace talmer::platform {

namespace {

// Codes 0x80 to 0x9F of Windows-1252; the rest of the table is Latin-1.
constexpr char16_t kHaut[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte of a character, '?' when the code page lacks it.
char VersOctet(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c < 0x100))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHaut[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

std::u16string Cp1252VersUtf16(std::string_view octets)
{
    std::u16string out;
    out.reserve(octets.size());
    for (char ch : octets) {
        const unsigned char c = static_cast<unsigned char>(ch);
        out.push_back(c >= 0x80 && c < 0xA0 ? kHaut[c - 0x80] : static_cast<char16_t>(c));
    }
    return out;
}

std::string Utf8VersCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // The length a lead byte announces, and the smallest character that length may carry
        // (a longer form of a smaller one is not well formed).
        const std::size_t longueur = c >= 0xC2 && c <= 0xDF   ? 2
                                     : c >= 0xE0 && c <= 0xEF ? 3
                                     : c >= 0xF0 && c <= 0xF4 ? 4
                                                              : 0;
        const char32_t min = longueur == 2 ? 0x80 : longueur == 3 ? 0x800 : 0x10000;
        char32_t code = c & (0x7F >> longueur);
        bool forme = longueur > 0 && i + longueur <= n;
        for (std::size_t k = 1; forme && k < longueur; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                forme = false;
            else
                code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (forme && (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            forme = false;
        if (!forme) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(VersOctet(code));
        i += longueur;
    }
    return out;
}

} // namespace talmer::platform
