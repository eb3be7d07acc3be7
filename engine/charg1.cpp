/*
 * Loads a text base into memory from its parameter file, its numbered dictionary and its numbered
 * text, checks each count against the others, and then answers lookups by entity, by text position
 * and by occurrence. ChargeBase runs the steps in order. LecParam reads the base name and eleven
 * counts and checks them against the files' sizes, AllocMem sizes and requests the four tables,
 * OpenDicNum fills the dictionary entries and the spelling pool, and OpenTextNum reads the text,
 * which DecodeTexte decodes on several threads. A failed step ends the load with an error code
 * that TexteErreurChargement puts into words. Numbers above nbart_ name repeated segments of the
 * SegRep given to AssigneSR.
 */
#include "engine/charg1.h"

#include "engine/fichiers.h"
#include "engine/fils.h"
#include "engine/memoire.h"
#include "engine/segrep.h"
#include "engine/trace.h"
#include "platform/core/cp1252.h"
#include "platform/core/octets_le.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

using talmer::trace::Ajoute;
using talmer::trace::Ajoutef;
// File names and paths are file-system bytes (UTF-8); the trace is Windows-1252 text.
using talmer::platform::Utf8VersCp1252;

namespace {

// AllocMem sizes the spelling pool as the larger of this many bytes per entity (plus one entry)
// and the dictionary's size plus one.
constexpr std::int64_t kOctetsGraphie = 40;   // spelling pool per entity, at the least
// Shortest dictionary line: a digit, a blank, a digit, a blank, one byte of spelling, a line feed.
constexpr std::int64_t kOctetsLigneDicMin = 6;
// LecParam refuses any base that declares more entities than this.
constexpr std::int32_t kMaxEntites = charg1::CodeSautLigne;
// There are at most 256 punctuation entities, and their one-byte codes index tablePonct_ in [0,
// 256).
constexpr int kPonctMax = 256;

// Closes a C stream on every path.
struct Flux {
    // May be null, in which case the destructor does nothing.
    std::FILE *f;
    explicit Flux(std::FILE *fichier) : f(fichier) {}
    ~Flux()
    {
        if (f)
            std::fclose(f);
    }
    Flux(const Flux &) = delete;
    Flux &operator=(const Flux &) = delete;
};

// The six characters that isspace accepts in the C locale.
bool estBlanc(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Buffered byte reader with one byte of look-back.
class Octets {
public:
    explicit Octets(std::FILE *f) : f_(f) {}
    int lit()
    {
        // Refills the buffer once it is drained. A read of zero bytes reports EOF and leaves pos_
        // and len_ at zero, so the next call tries the file again.
        if (pos_ == len_) {
            len_ = std::fread(buf_, 1, sizeof buf_, f_);
            pos_ = 0;
            if (len_ == 0)
                return EOF;
        }
        return static_cast<unsigned char>(buf_[pos_++]);
    }
    // Steps back over the byte just returned from the current buffer. It is not valid after EOF.
    void rend() { --pos_; }  // only right after a successful lit()
    void sauteBlancs()
    {
        int c;
        // Reads up to the first non-blank byte and then puts that byte back.
        while ((c = lit()) != EOF && estBlanc(c)) {
        }
        if (c != EOF)
            rend();
    }
    // A decimal number as scanf's "%ld" reads it (white space first); false when there is none or it
    // does not fit 32 bits.
    bool litNombre(std::int32_t &v)
    {
        sauteBlancs();
        int c = lit();
        bool negatif = false;
        if (c == '-' || c == '+') {
            negatif = c == '-';
            c = lit();
        }
        // A sign with no digit after it stays consumed; only the byte that follows it is put back.
        if (c == EOF || c < '0' || c > '9') {
            if (c != EOF)
                rend();
            return false;
        }
        std::int64_t n = 0;
        bool deborde = false;
        while (c != EOF && c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            // Clamping at 2^32 keeps n * 10 inside 64 bits however many digits follow, and deborde
            // then rejects the number. "-2147483648" is accepted: n reaches 2147483648, is negated
            // and fits the minimum.
            if (n > std::int64_t{1} << 32) {
                deborde = true;
                n = std::int64_t{1} << 32;
            }
            c = lit();
        }
        if (c != EOF)
            rend();
        if (negatif)
            n = -n;
        if (deborde || n > std::numeric_limits<std::int32_t>::max() || n < std::numeric_limits<std::int32_t>::min())
            return false;
        v = static_cast<std::int32_t>(n);
        return true;
    }

private:
    std::FILE *f_;
    // The file is read 64 KiB at a time.
    char buf_[1 << 16];
    std::size_t pos_ = 0, len_ = 0;
};

// Progress of a reading loop: about a hundred calls, once at the first record for small files.
class Progression {
public:
    Progression(FnProgression cb, std::int32_t total, std::int32_t phase)
        : cb_(cb), intervalle_(total / 100), phase_(phase) {}
    void enregistrement()
    {
        if (compteur_ == intervalle_) {
            if (cb_)
                cb_(phase_);
            compteur_ = 0;
        }
        ++compteur_;
    }
    // The same calls for a run of records up to (not including) record `fin`, all at once.
    void jusqua(std::int64_t fin)
    {
        // On the first call the next callback is placed at intervalle_. Later calls continue from
        // where the previous one stopped, so two calls never repeat a callback.
        if (premier_) {
            prochain_ = intervalle_;
            premier_ = false;
        }
        // With total 5230 and fin 5230, prochain_ runs 52, 104, …, 5200, which makes 100 calls.
        // With intervalle_ 0 there is one call, and then prochain_ jumps to the maximum.
        while (prochain_ < fin) {
            if (cb_)
                cb_(phase_);
            prochain_ = intervalle_ > 0 ? prochain_ + intervalle_ : std::numeric_limits<std::int64_t>::max();
        }
    }

private:
    FnProgression cb_;
    std::int32_t intervalle_;
    std::int32_t phase_;
    std::int32_t compteur_ = 0;
    std::int64_t prochain_ = 0;
    bool premier_ = true;
};

// Returns the machine's physical memory. When the system cannot report it, the result is the
// largest int64 value.
std::int64_t memoirePhysique()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long taille = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || taille <= 0)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(pages) * taille;
}

} // namespace

// Gives the wording for each loading error code. Any other code gives an empty string.
const char *TexteErreurChargement(int code)
{
    switch (code) {
    case ErreurFichierParam: return "de lecture du fichier de paramètres";
    case ErreurDictionnaire: return "de lecture du dictionnaire numérisé";
    case ErreurTexteNum: return "de lecture du texte numérisé";
    case ErreurMemoire: return ": Allocation mémoire impossible";
    default: return "";
    }
}

charg1::charg1() = default;

// The repeated-segment side is told to forget this base before its tables are freed.
charg1::~charg1()
{
    SegRep::OublieBase(this);
    DesAlloc();
}

void charg1::AttribGauge(FnProgression callback) { gauge_ = callback; }

// tnum_ comes from talmer::memoire::Alloue and goes back through Libere; the others use delete[].
// Each pointer is reset to null, so a second call frees nothing.
void charg1::DesAlloc()
{
    delete[] lexm_;
    lexm_ = nullptr;
    talmer::memoire::Libere(tnum_);
    tnum_ = nullptr;
    delete[] ftext_;
    ftext_ = nullptr;
    delete[] list_;
    list_ = nullptr;
}

int charg1::ChargeBase(const char *cheminPar)
{
    DesAlloc();
    // Segments attached to the previous base no longer apply. LecParam resets nbFormSup_ on both
    // of its outcomes.
    segRep_ = nullptr;
    // A segmentation killed while it published a base in that folder is settled first, so that the
    // base opens whole (the earlier one or the new one) even when its parameter file had not yet
    // taken its name.
    if (cheminPar) {
        const std::string chemin = cheminPar;
        const std::size_t barre = chemin.rfind('/');
        // The folder is kept with its trailing slash, or is empty when the path has no folder.
        talmer::fichiers::ReprendPublications(barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1));
    }
    if (!LecParam(cheminPar)) {
        // Zeroing the counts makes the range checks in the accessors treat the base as empty.
        nbart_ = nbitem_ = nbform_ = nbartponct_ = nbcle_ = nbctnu_ = nbocc_ = 0;
        nbTotEntites_ = nbFormSup_ = 0;
        return ErreurFichierParam;
    }
    // The order matters. OpenTextNum needs the dictionary: it builds tablePonct_ from the
    // punctuation spellings and compares every count with a dictionary frequency.
    if (!AllocMem()) {
        DesAlloc();
        return ErreurMemoire;
    }
    if (!OpenDicNum()) {
        DesAlloc();
        return ErreurDictionnaire;
    }
    if (!OpenTextNum()) {
        DesAlloc();
        return ErreurTexteNum;
    }
    return ChargeReussie;
}

// The parameter file is the base name on line one, followed by eleven decimal numbers read as
// scanf would read them.
bool charg1::LecParam(const char *cheminPar)
{
    talmer::trace::Demarre("LecParam\n");
    const std::string cheminTexte = Utf8VersCp1252(cheminPar ? cheminPar : "");
    nomBase_[0] = '\0';
    Flux par(cheminPar ? talmer::fichiers::OuvreLecture(cheminPar) : nullptr);
    if (!par.f) {
        Ajoutef("\nFichier de param\xE8tres %s pas ouvert !", cheminTexte.c_str());
        return false;
    }
    Octets in(par.f);

    std::string nom;
    for (int c = in.lit(); c != EOF && c != '\n'; c = in.lit())
        nom.push_back(static_cast<char>(c));
    // A name ending in CR LF loses its CR.
    if (!nom.empty() && nom.back() == '\r')
        nom.pop_back();
    // The name must leave room for its terminating zero in nomBase_, which the memcpy below
    // copies.
    if (nom.size() > TailleNomBase - 2) {
        Ajoutef("\nNom de base de plus de %ld caract\xE8res dans %s", static_cast<long>(TailleNomBase - 2),
                cheminTexte.c_str());
        return false;
    }
    // The other files of the base lie beside the parameter file: its first line names them, it is
    // not a path to follow (nor a place where the repeated segments may create files).
    if (nom.find('/') != std::string::npos || nom.find('\0') != std::string::npos) {
        Ajoutef("\nNom de base %s refus\xE9 dans %s : un nom de fichier sans dossier est attendu", Utf8VersCp1252(nom).c_str(),
                cheminTexte.c_str());
        return false;
    }
    std::memcpy(nomBase_, nom.c_str(), nom.size() + 1);
    const std::string chemin = cheminPar;
    const std::size_t barre = chemin.rfind('/');
    // dossier_ is empty or ends in '/', so the other files are dossier_ + nomBase_ + extension.
    dossier_ = barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1);

    // In order: items, items without annotation, last entity index, occurrences, forms, maximum
    // frequency, hapax, limd, punctuation entities, keys, ctnu.
    std::int32_t v[11];
    for (std::int32_t &x : v) {
        if (!in.litNombre(x)) {
            Ajoutef("\nFichier de param\xE8tres %s illisible : onze nombres attendus en ligne 2",
                    cheminTexte.c_str());
            return false;
        }
    }
    nbitem_ = v[0];
    nbItemsSansAnnot_ = v[1];
    const std::int32_t derniere = v[2];
    nbocc_ = v[3];
    nbform_ = v[4];
    fmax_ = v[5];
    nhap_ = v[6];
    limd_ = v[7];
    nbartponct_ = v[8];
    nbcle_ = v[9];
    nbctnu_ = v[10];
    // The last index becomes a count, so -1 gives 0 entities. The maximum value is kept as it is
    // rather than overflowing.
    nbart_ = derniere < std::numeric_limits<std::int32_t>::max() ? derniere + 1 : derniere;
    Ajoutef("\n%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", static_cast<long>(nbItemsSansAnnot_),
            static_cast<long>(nbitem_), static_cast<long>(nbart_), static_cast<long>(nbocc_),
            static_cast<long>(nbform_), static_cast<long>(fmax_), static_cast<long>(nhap_), static_cast<long>(limd_),
            static_cast<long>(nbartponct_), static_cast<long>(nbcle_), static_cast<long>(nbctnu_));

    // The sum is taken in 64 bits, so four 32-bit counts cannot overflow it.
    const std::int64_t groupes = std::int64_t{nbform_} + nbartponct_ + nbcle_ + nbctnu_;
    // limd_ must equal LimdFixe. Forms, punctuation, keys and ctnu must all fit among the
    // entities, and occurrences, hapax and maximum frequency are bounded by items or forms.
    const bool coherent = limd_ == LimdFixe && nbitem_ >= 0 && derniere >= -1 && nbart_ <= kMaxEntites &&
                          nbform_ >= 0 && nbartponct_ >= 0 && nbartponct_ <= kPonctMax && nbcle_ >= 0 &&
                          nbctnu_ >= 0 && groupes <= nbart_ && nbocc_ >= 0 && nbocc_ <= nbitem_ && nhap_ >= 0 &&
                          nhap_ <= nbform_ && fmax_ >= 0 && fmax_ <= nbitem_;
    if (!coherent) {
        Ajoutef("\nFichier de param\xE8tres %s incoh\xE9rent : comptes impossibles", cheminTexte.c_str());
        return false;
    }
    // Counts beyond what the files hold are the parameter file's fault, told before any memory is
    // asked for them. (A missing file is told by the step that opens it.)
    struct stat st {};
    // Stays -1 when the .dic is missing or is not a regular file. AllocMem then sizes the pool
    // from entity count alone, because tailleDic_ + 1 is 0.
    tailleDic_ = -1;
    const std::string dic = dossier_ + nomBase_ + ".dic";
    if (stat(dic.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        tailleDic_ = st.st_size;
        // Each entry needs at least six bytes, so 5230 announced entities need a .dic of at least
        // 31,380 bytes.
        if (std::int64_t{nbart_} * kOctetsLigneDicMin > tailleDic_) {
            Ajoutef("\nFichier de param\xE8tres %s incoh\xE9rent : %ld entr\xE9" "es annonc\xE9" "es, %s.dic n'en contient pas autant",
                    cheminTexte.c_str(), static_cast<long>(nbart_), Utf8VersCp1252(nomBase_).c_str());
            return false;
        }
    }
    const std::string num = dossier_ + nomBase_ + ".num";
    // Each item takes four bytes in the .num file.
    if (stat(num.c_str(), &st) == 0 && S_ISREG(st.st_mode) && std::int64_t{nbitem_} * 4 > st.st_size) {
        Ajoutef("\nFichier de param\xE8tres %s incoh\xE9rent : %ld items annonc\xE9s, %s.num n'en contient que %lld",
                cheminTexte.c_str(), static_cast<long>(nbitem_), Utf8VersCp1252(nomBase_).c_str(),
                static_cast<long long>(st.st_size / 4));
        return false;
    }
    // No segments are attached yet, so the entity total is nbart_.
    nbTotEntites_ = nbart_;
    nbFormSup_ = 0;
    // Cached for decoding. The value limd-258 marks a line break, and values strictly between it
    // and limd are punctuation codes.
    limdMoins1_ = limd_ - 1;
    limdMoins258_ = limd_ - 258;
    return true;
}

// Requests the four tables: nbart_ + 1 zeroed dictionary entries, one int32 per item for the text,
// the spelling pool, and fmax_ int32s for list_.
bool charg1::AllocMem()
{
    tailleLexm_ = (std::int64_t{nbart_} + 1) * static_cast<std::int64_t>(sizeof(EntreeDico));
    tailleTnum_ = std::int64_t{nbitem_} * static_cast<std::int64_t>(sizeof(std::int32_t));
    // Every spelling with its terminating zero takes no more room than its line in the dictionary:
    // the pool holds whatever the segmenter wrote, however long its spellings.
    tailleFtext_ = std::max((std::int64_t{nbart_} + 1) * kOctetsGraphie, tailleDic_ + 1);
    tailleList_ = std::int64_t{fmax_} * static_cast<std::int64_t>(sizeof(std::int32_t));
    Ajoute("\nAllocation de la m\xE9moire :");

    // Table sizes are 32-bit byte counts; a table that could never fit is refused before the
    // system is asked for it.
    const std::int64_t disponible = memoirePhysique();
    std::int64_t cumul = 0;
    // Each size must fit a 32-bit byte count, and the running total of all four must fit physical
    // memory.
    auto possible = [&](std::int64_t taille, const char *nom) {
        cumul += taille;
        if (taille > std::numeric_limits<std::int32_t>::max() || cumul > disponible) {
            Ajoutef("\nAllocation de %s impossible, %lld octets", nom, static_cast<long long>(taille));
            return false;
        }
        return true;
    };

    if (!possible(tailleLexm_, "lexm"))
        return false;
    lexm_ = new (std::nothrow) EntreeDico[static_cast<std::size_t>(nbart_) + 1]();
    // A refused allocation is logged through possible, which is given the whole memory as its
    // size. ChargeBase then frees whatever was already allocated.
    if (!lexm_)
        return possible(disponible, "lexm");
    Ajoutef("\nAllocation de lexm r\xE9ussie, %ld octets", static_cast<long>(tailleLexm_));

    if (!possible(tailleTnum_, "tnum"))
        return false;
    tnum_ = static_cast<std::int32_t *>(talmer::memoire::Alloue(static_cast<std::size_t>(tailleTnum_)));
    if (!tnum_)
        return possible(disponible, "tnum");
    Ajoutef("\nAllocation de tnum r\xE9ussie, %ld octets", static_cast<long>(tailleTnum_));

    if (!possible(tailleFtext_, "ftext"))
        return false;
    ftext_ = new (std::nothrow) char[static_cast<std::size_t>(tailleFtext_)];
    if (!ftext_)
        return possible(disponible, "ftext");
    Ajoutef("\nAllocation de ftext r\xE9ussie, %ld octets", static_cast<long>(tailleFtext_));

    if (!possible(tailleList_, "list"))
        return false;
    list_ = new (std::nothrow) std::int32_t[static_cast<std::size_t>(fmax_)];
    if (!list_)
        return possible(disponible, "list");
    Ajoutef("\nAllocation de list r\xE9ussie, %ld octets", static_cast<long>(tailleList_));
    return true;
}

bool charg1::OpenDicNum()
{
    const std::string nom = std::string(nomBase_) + ".dic";
    const std::string nomTexte = Utf8VersCp1252(nom);
    Ajoute("\nEntr\xE9" "e dans OpenDicNum");
    Ajoutef("\nDictionnaire num\xE9ris\xE9 : %s", nomTexte.c_str());
    Flux dic(talmer::fichiers::OuvreLecture((dossier_ + nom).c_str()));
    if (!dic.f) {
        Ajoutef("\n\"%s\": ne peut etre ouvert\n", nomTexte.c_str());
        return false;
    }
    Octets in(dic.f);
    Progression prog(gauge_, nbart_, 0);
    // Every alphabetical index must be in range and appear only once. With nbart_ entries, this
    // makes the indices a permutation of 0 to nbart_ - 1.
    std::vector<bool> indexVu(static_cast<std::size_t>(nbart_), false);
    std::int64_t remplissage = 0;
    std::int64_t sommeFormes = 0;
    std::string graphie;
    VeilleBoucle veille;
    for (std::int32_t j = 0; j < nbart_; ++j) {
        veille.Avance();
        prog.enregistrement();
        std::int32_t frq = 0, alpha = 0;
        if (!in.litNombre(frq) || !in.litNombre(alpha)) {
            Ajoutef("\nDictionnaire %s illisible ou tronqu\xE9 \xE0 l'entr\xE9" "e %ld", nomTexte.c_str(), static_cast<long>(j));
            return false;
        }
        in.sauteBlancs();
        graphie.clear();
        int c;
        while ((c = in.lit()) != EOF && c != '\r' && c != '\n') {
            // A spelling is at most TailleLigne - 1 bytes long.
            if (graphie.size() >= TailleLigne - 1) {
                Ajoutef("\nDictionnaire %s : graphie de plus de %ld octets \xE0 l'entr\xE9" "e %ld", nomTexte.c_str(),
                        static_cast<long>(TailleLigne - 1), static_cast<long>(j));
                return false;
            }
            graphie.push_back(static_cast<char>(c));
        }
        // A spelling runs to its line end or to the end of the file: a last line without its line
        // end is whole. A file cut before its last entry lacks the numbers of the entries the .par
        // counts, and a cut among the forms leaves their frequencies short of the occurrences.
        // The character after the spelling is its line end, if any; the next number skips the rest.
        if (frq < 0 || alpha < 0 || alpha >= nbart_ || indexVu[static_cast<std::size_t>(alpha)]) {
            Ajoutef("\nDictionnaire %s : fr\xE9quence ou index alphab\xE9tique impossible \xE0 l'entr\xE9" "e %ld",
                    nomTexte.c_str(), static_cast<long>(j));
            return false;
        }
        indexVu[static_cast<std::size_t>(alpha)] = true;
        // Entities nbform_ to nbform_ + nbartponct_ - 1 are punctuation. Each must be exactly one
        // byte, because OpenTextNum indexes tablePonct_ by that byte.
        const bool ponct = j >= nbform_ && j < nbform_ + nbartponct_;
        if (ponct && graphie.size() != 1) {
            Ajoutef("\nDictionnaire %s : la ponctuation %ld n'est pas un caract\xE8re", nomTexte.c_str(), static_cast<long>(j));
            return false;
        }
        const auto taille = static_cast<std::int64_t>(graphie.size()) + 1;
        if (remplissage + taille > tailleFtext_) {
            Ajoutef("\nDictionnaire %s : graphies trop longues pour la r\xE9serve (%lld octets)", nomTexte.c_str(),
                    static_cast<long long>(tailleFtext_));
            return false;
        }
        char *dest = ftext_ + remplissage;
        std::memcpy(dest, graphie.c_str(), static_cast<std::size_t>(taille));
        remplissage += taille;
        // Info starts at 0. Graphie points into ftext_, which stays owned by the base.
        lexm_[j] = EntreeDico{alpha, frq, dest, 0};
        // Only form frequencies count toward nbocc_. Punctuation and later entities are left out.
        if (j < nbform_)
            sommeFormes += frq;
    }
    // Trailing blanks are allowed after the last entry, but any other byte means the file holds
    // more entries than announced.
    in.sauteBlancs();
    if (in.lit() != EOF) {
        Ajoutef("\nDictionnaire %s : plus de %ld entr\xE9" "es", nomTexte.c_str(), static_cast<long>(nbart_));
        return false;
    }
    if (sommeFormes != nbocc_) {
        Ajoutef("\nDictionnaire %s : les fr\xE9quences des formes ne totalisent pas %ld occurrences", nomTexte.c_str(),
                static_cast<long>(nbocc_));
        return false;
    }
    return true;
}

charg1::DecodageTexte charg1::DecodeTexte(std::int64_t n)
{
    // Stretches of at least a million items, one per thread; the line breaks before each stretch
    // counted first, so that each numbers its own from there.
    // Each thread counts every entity apart: stretches are kept long against the dictionary.
    const std::int64_t parFil = std::max<std::int64_t>(std::int64_t{1} << 20, std::int64_t{4} * nbart_);
    // For example, 10,000,000 items and 50,000 entities give parFil = max(1,048,576, 200,000),
    // hence 9 stretches, fewer if the machine has fewer threads. Texts under parFil items use one
    // stretch.
    const std::size_t fils =
        std::max<std::size_t>(1, std::min<std::size_t>(FilsMachine(), static_cast<std::size_t>(n / parFil)));
    std::vector<std::int64_t> bornes(fils + 1);
    for (std::size_t k = 0; k <= fils; ++k)
        bornes[k] = n * static_cast<std::int64_t>(k) / static_cast<std::int64_t>(fils);
    // The line-break code is compared as unsigned 32 bits, just as each little-endian item is
    // read.
    const std::uint32_t saut = static_cast<std::uint32_t>(limdMoins258_);
    std::vector<std::int64_t> sautsAvant(fils + 1, 0);
    // The first pass only counts line breaks per stretch into sautsAvant[k + 1]. The prefix sum
    // that follows turns these into the number of breaks before each stretch.
    SurLesFils(fils, [&](std::size_t k) {
        const unsigned char *octets = reinterpret_cast<const unsigned char *>(tnum_);
        std::int64_t m = 0;
        for (std::int64_t p = bornes[k]; p < bornes[k + 1]; ++p)
            m += static_cast<std::uint32_t>(talmer::LitLE32(octets + 4 * p)) == saut;
        sautsAvant[k + 1] = m;
    });
    for (std::size_t k = 0; k < fils; ++k)
        sautsAvant[k + 1] += sautsAvant[k];

    std::vector<DecodageTexte> parts(fils);
    SurLesFils(fils, [&](std::size_t k) {
        DecodageTexte &d = parts[k];
        d.vus.assign(static_cast<std::size_t>(nbart_), 0);
        std::int32_t *const compte = d.vus.data();
        const unsigned char *octets = reinterpret_cast<const unsigned char *>(tnum_);
        std::int64_t sauts = sautsAvant[k];
        for (std::int64_t p = bornes[k]; p < bornes[k + 1]; ++p) {
            std::int32_t v = talmer::LitLE32(octets + 4 * p);
            // The i-th line break of the whole text (counting from 0) becomes limd_ + 2 + i, so
            // the third break gets limd_ + 4. The guard refuses a count that would pass the int32
            // range.
            if (v == limdMoins258_) {
                if (sauts > std::numeric_limits<std::int32_t>::max() - std::int64_t{limd_} - 2) {
                    d.faute = FauteTexte::TropDeSauts;
                    d.position = p;
                    return;
                }
                v = static_cast<std::int32_t>(limd_ + 2 + sauts);
                ++sauts;
            } else if (v > limdMoins258_ && v < limd_) {
                const std::int32_t c = limdMoins1_ - v;
                if (c < 0 || c >= kPonctMax || tablePonct_[c] < 0) {
                    d.faute = FauteTexte::Ponctuation;
                    d.position = p;
                    d.valeur = c;
                    return;
                }
                v = tablePonct_[c];
            } else if (v < 0 || v >= nbart_) {
                d.faute = FauteTexte::Entite;
                d.position = p;
                d.valeur = v;
                return;
            }
            // compte has nbart_ slots, so only values below nbart_ are counted. Occurrences count
            // forms only.
            if (v < nbform_)
                ++d.occurrences;
            if (v < nbart_)
                ++compte[v];
            // Decoding overwrites tnum_ in place with the decoded value.
            tnum_[p] = v;
        }
        // Only this stretch's own breaks are counted, so the totals can be summed.
        d.sauts = sauts - sautsAvant[k];
    });
    // The first fault in text order, or the sums of the stretches.
    DecodageTexte total;
    total.vus.assign(static_cast<std::size_t>(nbart_), 0);
    // The stretches are in text order, so the first faulty one holds the earliest fault, and that
    // part is returned whole.
    for (DecodageTexte &d : parts) {
        if (d.faute != FauteTexte::Aucune)
            return std::move(d);
        total.sauts += d.sauts;
        total.occurrences += d.occurrences;
        for (std::size_t e = 0; e < total.vus.size(); ++e)
            total.vus[e] += d.vus[e];
    }
    return total;
}

bool charg1::OpenTextNum()
{
    const std::string nom = std::string(nomBase_) + ".num";
    const std::string nomTexte = Utf8VersCp1252(nom);
    Ajoute("\nEntr\xE9" "e dans OpenTextNum\n");
    Flux num(talmer::fichiers::OuvreLecture((dossier_ + nom).c_str()));
    if (!num.f) {
        Ajoutef("\n\"%s\": ne peut etre ouvert\n", nomTexte.c_str());
        return false;
    }
    for (std::int32_t &e : tablePonct_)
        e = -1;
    // -1 marks a byte with no punctuation entity. Each punctuation entity is indexed by its single
    // spelling byte.
    for (std::int32_t e = nbform_; e < nbform_ + nbartponct_; ++e)
        tablePonct_[static_cast<unsigned char>(lexm_[e].Graphie[0])] = e;

    Progression prog(gauge_, nbitem_, 1);
    // The file is read in large runs straight into the text table, then decoded in place on the
    // machine's threads, a stretch each; the progress calls and the fault reported are those of a
    // decoding run after run, which stops at the first fault.
    constexpr std::size_t kRun = std::size_t{1} << 20;
    std::int64_t lus = 0;
    // The file is read in runs of 2^20 items with a Veille call before each. A short read ends the
    // loop, and the truncation is reported after decoding.
    while (lus < nbitem_) {
        Veille();
        const std::int64_t reste = nbitem_ - lus;
        const std::size_t voulu = reste < static_cast<std::int64_t>(kRun) ? static_cast<std::size_t>(reste) : kRun;
        const std::size_t n = std::fread(tnum_ + lus, 4, voulu, num.f);
        lus += static_cast<std::int64_t>(n);
        if (n < voulu)
            break;
    }
    const DecodageTexte d = DecodeTexte(lus);
    if (d.faute != FauteTexte::Aucune) {
        // A decoding run after run has read up to the end of the run of the fault.
        prog.jusqua(std::min<std::int64_t>(lus, (d.position / static_cast<std::int64_t>(kRun) + 1) * static_cast<std::int64_t>(kRun)));
        switch (d.faute) {
        case FauteTexte::TropDeSauts:
            Ajoutef("\nTexte num\xE9ris\xE9 %s : trop de sauts de ligne", nomTexte.c_str());
            break;
        case FauteTexte::Ponctuation:
            Ajoutef("\nTexte num\xE9ris\xE9 %s : ponctuation de code %ld absente du dictionnaire \xE0 la position %lld",
                    nomTexte.c_str(), static_cast<long>(d.valeur), static_cast<long long>(d.position));
            break;
        default:
            Ajoutef("\nTexte num\xE9ris\xE9 %s : entit\xE9 %ld hors du dictionnaire \xE0 la position %lld", nomTexte.c_str(),
                    static_cast<long>(d.valeur), static_cast<long long>(d.position));
            break;
        }
        return false;
    }
    prog.jusqua(lus);
    // Truncation is checked after decoding, so a fault in the items that were read is reported
    // instead.
    if (lus < nbitem_) {
        Ajoutef("\nTexte num\xE9ris\xE9 %s tronqu\xE9 : %lld items sur %ld", nomTexte.c_str(), static_cast<long long>(lus),
                static_cast<long>(nbitem_));
        return false;
    }
    const std::int64_t sauts = d.sauts;
    const std::int64_t occurrences = d.occurrences;
    const std::vector<std::int32_t> &vus = d.vus;
    const std::int32_t *const compte = vus.data();
    // Any byte after nbitem_ items means the file holds more than the parameter file announced.
    if (std::fgetc(num.f) != EOF) {
        Ajoutef("\nTexte num\xE9ris\xE9 %s : plus de %ld items", nomTexte.c_str(), static_cast<long>(nbitem_));
        return false;
    }
    if (occurrences != nbocc_) {
        Ajoutef("\nTexte num\xE9ris\xE9 %s : %lld occurrences au lieu de %ld", nomTexte.c_str(),
                static_cast<long long>(occurrences), static_cast<long>(nbocc_));
        return false;
    }
    // Each entity's count in the text must equal its dictionary frequency.
    for (std::int32_t e = 0; e < nbart_; ++e) {
        if (compte[e] != lexm_[e].Frq) {
            Ajoutef("\nTexte num\xE9ris\xE9 %s : l'entit\xE9 %ld y figure %ld fois, le dictionnaire en annonce %ld",
                    nomTexte.c_str(), static_cast<long>(e), static_cast<long>(compte[e]), static_cast<long>(lexm_[e].Frq));
            return false;
        }
    }
    // The line count is the number of line breaks found while decoding.
    nbLignes_ = static_cast<std::int32_t>(sauts);
    return true;
}

// ---- entities ----

EntreeDico charg1::RetourneLexm(std::int32_t n) const { return EstEntite(n) ? lexm_[n] : EntreeDico{}; }

// Returns -1 for a number that is not an entity.
std::int32_t charg1::RetourneFrq(std::int32_t n) const { return EstEntite(n) ? lexm_[n].Frq : -1; }

std::int32_t charg1::Lexg(std::int32_t n) const { return EstEntite(n) ? lexm_[n].Lexg : -1; }

// A number that is not an entity is ignored.
void charg1::SetInfo(std::int32_t n, std::int32_t valeur)
{
    if (EstEntite(n))
        lexm_[n].Info = valeur;
}

// formsOnly limits the answer to forms and punctuation. With nbart_ 5230, n = 5231 names segment
// 0, and n = 5230 gives "". A segment's text lives in texteSegment_, so each segment lookup
// overwrites the text behind the pointer that the previous one returned.
const char *charg1::RetourneGraphie(std::int32_t n, bool formsOnly) const
{
    const std::int64_t borne = formsOnly ? std::int64_t{nbform_} + nbartponct_ : nbart_;
    if (lexm_ && n >= 0 && n < borne && n < nbart_)
        return lexm_[n].Graphie;
    if (segRep_ && n > nbart_) {
        const std::int64_t k = std::int64_t{n} - nbart_ - 1;
        if (k < nbFormSup_ && k < segRep_->NbSegments()) {
            texteSegment_ = segRep_->RetourneGraphie(static_cast<std::int32_t>(k));
            return texteSegment_.c_str();
        }
    }
    return "";
}

// Searches the entities linearly and returns the first one whose spelling matches. Returns -1 when
// nothing matches, s is null, or no dictionary is loaded.
std::int32_t charg1::LocFormDic(const char *s, bool formsOnly) const
{
    if (!s || !lexm_)
        return -1;
    const std::int64_t borne = formsOnly ? std::int64_t{nbform_} + nbartponct_ : nbart_;
    for (std::int32_t e = 0; e < borne && e < nbart_; ++e) {
        if (std::strcmp(lexm_[e].Graphie, s) == 0)
            return e;
    }
    return -1;
}

// ---- positions ----

std::int32_t charg1::Tnum(std::int32_t p) const { return DansTexte(p) ? tnum_[p] : -1; }

// Positions outside the text are ignored.
void charg1::SetTnum(std::int32_t p, std::int32_t valeur)
{
    if (DansTexte(p))
        tnum_[p] = valeur;
}

EntreeDico charg1::RetourneLexmAtPos(std::int32_t p) const
{
    return DansTexte(p) ? RetourneLexm(tnum_[p]) : EntreeDico{};
}

std::int32_t charg1::RetourneFrqAtPos(std::int32_t p) const { return DansTexte(p) ? RetourneFrq(tnum_[p]) : -1; }

// Returns null for positions outside the text and for values that are not entities below the
// bound, such as decoded line breaks.
const char *charg1::RetourneGraphieAtPos(std::int32_t p, bool formsOnly) const
{
    if (!DansTexte(p))
        return nullptr;
    const std::int32_t v = tnum_[p];
    const std::int64_t borne = formsOnly ? std::int64_t{nbform_} + nbartponct_ : nbart_;
    if (EstEntite(v) && v < borne)
        return lexm_[v].Graphie;
    return nullptr;
}

// ---- occurrences ----

std::vector<std::int32_t> charg1::LocOccFor(std::int32_t n) const
{
    std::vector<std::int32_t> positions;
    // Scans the whole text once. The reservation uses the dictionary frequency, treating a
    // negative one as zero.
    if (EstEntite(n) && tnum_) {
        positions.reserve(static_cast<std::size_t>(lexm_[n].Frq > 0 ? lexm_[n].Frq : 0));
        for (std::int32_t p = 0; p < nbitem_; ++p) {
            if (tnum_[p] == n)
                positions.push_back(p);
        }
    } else if (segRep_ && n > nbart_) {
        const std::int64_t k = std::int64_t{n} - nbart_ - 1;
        if (k < nbFormSup_ && k < segRep_->NbSegments())
            positions = segRep_->LocOccSeg(static_cast<std::int32_t>(k));
    }
    return positions;
}

// Entities are marked in a table and the text is scanned once, giving positions in ascending
// order. An entity listed twice is found once, while a segment listed twice is added twice.
// Segment positions are appended, and the whole list is then sorted.
std::vector<std::int32_t> charg1::LocOccFor(const std::int32_t *entites, std::int32_t m) const
{
    std::vector<std::int32_t> positions;
    if (!entites || m <= 0 || !lexm_)
        return positions;
    std::vector<char> cherche(static_cast<std::size_t>(nbart_), 0);
    bool formes = false;
    for (std::int32_t i = 0; i < m; ++i) {
        if (EstEntite(entites[i])) {
            cherche[static_cast<std::size_t>(entites[i])] = 1;
            formes = true;
        }
    }
    if (formes && tnum_) {
        for (std::int32_t p = 0; p < nbitem_; ++p) {
            const std::int32_t v = tnum_[p];
            if (v >= 0 && v < nbart_ && cherche[static_cast<std::size_t>(v)])
                positions.push_back(p);
        }
    }
    bool segments = false;
    for (std::int32_t i = 0; i < m; ++i) {
        if (entites[i] > nbart_ && segRep_) {
            const std::int64_t k = std::int64_t{entites[i]} - nbart_ - 1;
            if (k < nbFormSup_ && k < segRep_->NbSegments()) {
                const std::vector<std::int32_t> s = segRep_->LocOccSeg(static_cast<std::int32_t>(k));
                positions.insert(positions.end(), s.begin(), s.end());
                segments = true;
            }
        }
    }
    if (segments)
        std::sort(positions.begin(), positions.end());
    return positions;
}

// Null detaches the segments. Each call bumps generationSR_, and segments add to nbTotEntites_ as
// numbers after nbart_.
void charg1::AssigneSR(SegRep *segments)
{
    segRep_ = segments;
    ++generationSR_;
    nbFormSup_ = segments ? segments->NbSegments() : 0;
    nbTotEntites_ = nbart_ + nbFormSup_;
}
