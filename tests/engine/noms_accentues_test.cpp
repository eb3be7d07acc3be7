// File names with accents: the trace and the summary of the parameter file hold them in
// Windows-1252, while the first line of the parameter file keeps the file system's bytes.
#include "engine/charg1.h"
#include "engine/segmenteur.h"
#include "engine/segrep.h"
#include "engine/verifcles.h"
#include "platform/core/cp1252.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using talmer::platform::Cp1252VersUtf16;
using talmer::platform::Utf8VersCp1252;
using talmer::test::InTempDir;
using talmer::test::readFile;
using talmer::test::writeFile;

namespace {

// "dossier été" and "mon corpus à l'été" as the file system holds them (UTF-8) and as the
// trace must write them (Windows-1252: é = E9, à = E0).
const std::string kDossier = "dossier \xC3\xA9t\xC3\xA9";
const std::string kDossier1252 = "dossier \xE9t\xE9";
const std::string kNom = "mon corpus \xC3\xA0 l'\xC3\xA9t\xC3\xA9";
const std::string kNom1252 = "mon corpus \xE0 l'\xE9t\xE9";

bool contient(const std::string &texte, const std::string &morceau) { return texte.find(morceau) != std::string::npos; }

} // namespace

TEST(Utf8VersCp1252, CharactersOfTheCodePageAndTheOthers)
{
    struct Cas {
        const char *utf8;
        const char *cp1252;
    } cas[] = {
        {"corpus.txt", "corpus.txt"},
        {"dossier \xC3\xA9t\xC3\xA9/mon corpus \xC3\xA0 l'\xC3\xA9t\xC3\xA9.txt", "dossier \xE9t\xE9/mon corpus \xE0 l'\xE9t\xE9.txt"},
        {"\xC3\xBF \xC2\xA0", "\xFF \xA0"},                            // Latin-1 above 0xA0
        {"\xE2\x82\xAC \xC5\x92uvre \xE2\x80\x99", "\x80 \x8Cuvre \x92"}, // € Œ ’ of the 0x80 row
        {"\xC5\x82\xC3\xB3" "d\xC5\xBA", "?\xF3" "d?"},                 // ł and ź are not in it
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},                            // one '?' per character
        {"a\xF0\x9F\x98\x80" "b", "a?b"},                              // four-byte character
        {"\xC2\x80 \xC2\x81", "? \x81"},                               // C1 controls: only the unassigned codes
        {"\xE9t\xE9", "?t?"},                                           // Latin-1 bytes, not UTF-8
        {"\xC3", "?"},                                                  // cut short at the end
        {"\xC3(", "?("},                                                // lead byte without its follower
        {"\xC0\xAF", "??"},                                             // overlong '/'
        {"\xED\xA0\x80", "???"},                                        // surrogate
        {"\xF4\x90\x80\x80", "????"},                                   // beyond U+10FFFF
        {"", ""},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(Utf8VersCp1252(c.utf8), std::string(c.cp1252)) << c.utf8;
}

TEST(Utf8VersCp1252, InverseOfTheReadingOfEveryByte)
{
    for (int b = 1; b < 256; ++b) {
        std::string utf8;
        for (char16_t u : Cp1252VersUtf16(std::string(1, static_cast<char>(b)))) {
            if (u < 0x80) {
                utf8.push_back(static_cast<char>(u));
            } else if (u < 0x800) {
                utf8.push_back(static_cast<char>(0xC0 | (u >> 6)));
                utf8.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            } else {
                utf8.push_back(static_cast<char>(0xE0 | (u >> 12)));
                utf8.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
                utf8.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            }
        }
        EXPECT_EQ(Utf8VersCp1252(utf8), std::string(1, static_cast<char>(b))) << b;
    }
}

// The base is segmented and loaded as the workbench does it: the current directory is the
// text's folder, the text and the parameter file are named by their full paths.
class NomsAccentues : public InTempDir {
protected:
    void SetUp() override
    {
        racine_ = fs::current_path().string();
        for (char c : racine_)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "the temporary folder's path is taken as ASCII";
        fs::create_directory(kDossier);
        fs::current_path(kDossier);
    }
    // The full path of a file of the folder, as the file system holds it and as the trace writes it.
    std::string chemin(const std::string &nom) const { return racine_ + "/" + kDossier + "/" + nom; }
    std::string chemin1252(const std::string &nom1252) const { return racine_ + "/" + kDossier1252 + "/" + nom1252; }

    std::string racine_;
};

TEST_F(NomsAccentues, KeyCheckSegmentationAndLoadTraceTheNamesInWindows1252)
{
    writeFile(kNom + ".txt", "Le chat, le chat.");
    const std::string texte = chemin(kNom + ".txt");

    ASSERT_EQ(VerifCles(texte.c_str()), 0);
    EXPECT_EQ(readFile("atrace.txt"), "\r\n*****COMPTE-RENDU DE LA SEGMENTATION*****\r\n\r\n"
                                      "Fichier -- " + chemin1252(kNom1252 + ".txt") + " -- ouvert pour v\xE9rification"
                                      "\r\n*****Fin de la v\xE9rification******");

    ParametresSegm p;
    p.delimiteurs = ",.";
    ASSERT_EQ(SegmPrinc(texte.c_str(), p), ResultatSegm::Reussie);
    const std::string segmentation = readFile("atrace.txt");
    for (const std::string &ligne : {
             "\r\n\r\n*****FIN DE TraitPath : pn:" + chemin1252(kNom1252 + ".txt") + " bn:" + kNom1252 + "*****\r\n",
             "\r\nFichier -- " + chemin1252(kNom1252 + ".txt") + " -- ouvert pour segmentation\r\n",
             "\r\n    Fichier Dict  :\t " + kNom1252 + ".dic :\r\n",
             "\r\n    Fichier Texte :\t " + kNom1252 + ".num : ",
             "\r\n    Fichier Param \t " + kNom1252 + ".par  :\r\n",
         })
        EXPECT_TRUE(contient(segmentation, ligne)) << ligne;
    EXPECT_FALSE(contient(segmentation, "\xC3")) << "UTF-8 bytes in the trace";

    // The base files carry the user's own name; the first line of the parameter file names them
    // for the loader in the file system's bytes, its summary for people in Windows-1252.
    const std::string par = readFile(kNom + ".par");
    EXPECT_EQ(par.substr(0, kNom.size() + 2), kNom + "\r\n");
    EXPECT_TRUE(contient(par, "\r\n*** R\xE9sultat de la segmentation du fichier: " + kNom1252 + ".TXT ***\r\n"));
    EXPECT_TRUE(contient(par, "\r\n\r\n*** Fin de la segmentation du fichier:      " + kNom1252 + ".TXT ***"));
    EXPECT_EQ(par.find("\xC3", kNom.size()), std::string::npos);

    charg1 base;
    ASSERT_EQ(base.ChargeBase(chemin(kNom + ".par").c_str()), ChargeReussie);
    EXPECT_EQ(std::string(base.NomBase()), kNom);
    EXPECT_TRUE(contient(readFile("atrace.txt"), "\r\nDictionnaire num\xE9ris\xE9 : " + kNom1252 + ".dic\r\n"));

    SegRep segments(&base, std::set<std::int32_t>{base.LocFormDic(",", true), base.LocFormDic(".", true)});
    segments.CalcSegRep(0, 2);
    EXPECT_TRUE(contient(readFile("atrace.txt"), "CalcSegRep----\r\n" + kNom1252 + ".loc.sr - " + kNom1252 + ".desc.sr"));
    EXPECT_TRUE(fs::exists(kNom + ".loc.sr"));
}

TEST_F(NomsAccentues, FailuresTraceTheNamesInWindows1252)
{
    // A text that is not there.
    const std::string absent = "absent \xC3\xA9t\xC3\xA9";
    EXPECT_EQ(VerifCles(chemin(absent + ".txt").c_str()), -1);
    EXPECT_EQ(readFile("atrace.txt"), "\r\n*****COMPTE-RENDU DE LA SEGMENTATION*****\r\n\r\n"
                                      "\r\nfichier " + chemin1252("absent \xE9t\xE9.txt") + " pas ouvert !");

    // A parameter file that is not there.
    charg1 base;
    EXPECT_EQ(base.ChargeBase(chemin(absent + ".par").c_str()), ErreurFichierParam);
    EXPECT_EQ(readFile("atrace.txt"), "LecParam\r\n"
                                      "\r\nFichier de param\xE8tres " + chemin1252("absent \xE9t\xE9.par") + " pas ouvert !");

    // A base whose dictionary is missing.
    writeFile(kNom + ".txt", "un deux.");
    ParametresSegm p;
    p.delimiteurs = ".";
    ASSERT_EQ(SegmPrinc(chemin(kNom + ".txt").c_str(), p), ResultatSegm::Reussie);
    fs::remove(kNom + ".dic");
    EXPECT_EQ(base.ChargeBase(chemin(kNom + ".par").c_str()), ErreurDictionnaire);
    const std::string trace = readFile("atrace.txt");
    EXPECT_TRUE(contient(trace, "\r\nDictionnaire num\xE9ris\xE9 : " + kNom1252 + ".dic"
                                "\r\n\"" + kNom1252 + ".dic\": ne peut etre ouvert\r\n")) << trace;
}

TEST_F(NomsAccentues, CharactersWindows1252LacksBecomeQuestionMarksInTextOnly)
{
    // "ł" is not in Windows-1252, "€" is (0x80).
    const std::string nom = "le \xC5\x82 et l'\xE2\x82\xAC";
    const std::string nom1252 = "le ? et l'\x80";
    writeFile(nom + ".txt", "un deux.");
    ParametresSegm p;
    p.delimiteurs = ".";
    ASSERT_EQ(SegmPrinc(chemin(nom + ".txt").c_str(), p), ResultatSegm::Reussie);
    EXPECT_TRUE(contient(readFile("atrace.txt"), "\r\n    Fichier Param \t " + nom1252 + ".par  :\r\n"));
    const std::string par = readFile(nom + ".par");
    EXPECT_EQ(par.substr(0, nom.size() + 2), nom + "\r\n");
    EXPECT_TRUE(contient(par, "\r\n*** R\xE9sultat de la segmentation du fichier: " + nom1252 + ".TXT ***\r\n"));

    // The name the loader reads is still the file's own, so the base opens.
    charg1 base;
    ASSERT_EQ(base.ChargeBase(chemin(nom + ".par").c_str()), ChargeReussie);
    EXPECT_EQ(std::string(base.NomBase()), nom);
    EXPECT_TRUE(contient(readFile("atrace.txt"), "\r\nDictionnaire num\xE9ris\xE9 : " + nom1252 + ".dic\r\n"));
}
