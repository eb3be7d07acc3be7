// Files written under a temporary name: a write the system refuses, whole or in part, says why
// and which file, and leaves nothing behind; an earlier file stays as it was.
#include "platform/qt/ecriture_sure.h"

#include "platform/qt/codepage.h"
#include "services/configuration.h"
#include "services/creationcorpus.h"
#include "services/rapport.h"
#include "services/textesource.h"
#include "services/translation.h"
#include "services/utilitaires.h"
#include "support/limites.h"
#include "support/tempdir.h"

#include <QImage>
#include <QRandomGenerator>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using talmer::EchecEcriture;
using talmer::EcritFichierSur;
using talmer::FichierSur;
using talmer::test::readFile;
using talmer::test::writeFile;

namespace {

// Returns the files under the current folder as a set of "./"-prefixed paths. A snapshot before
// and after a write shows any file that a failed write created, replaced or left behind.
const auto Fichiers = talmer::test::FichiersIci;

// Turns a writer's result into the text a caller would show. It is empty on success and the
// formatted failure otherwise, so every case in the table below can be checked the same way.
QString Message(bool ecrit, const EchecEcriture &echec)
{
    return ecrit ? QString() : MessageEcriture(echec);
}

// Each test runs in its own temporary working folder, so every relative name below lands there.
class EcritureSure : public talmer::test::InTempDir {};

} // namespace

// Runs each kind of writer under a file size limit and checks three things. Each one fails with a
// message naming its file and the size reason, and leaves the set of files as it found it.
TEST_F(EcritureSure, AWriteCutShortSaysWhyAndWhichFileAndLeavesNothing)
{
    // Everything the writers read is made before the limit.
    writeFile("source.txt", std::string(300, 'a') + "\n");
    // The input for the conversion case: a UTF-8 text made by repeating a short piece 40 times,
    // written before the limit is set.
    std::string utf8;
    for (int i = 0; i < 40; ++i)
        utf8 += "\xC3\xA9t\xC3\xA9 ";
    writeFile("utf8.txt", utf8);
    QImage image(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, QRandomGenerator::global()->generate());
    // The settings, the report and the corpus are all built here, outside the limit, so only their
    // writing runs under it.
    ConfigurationT3 configuration;
    // TEMP is set to a "tmp" folder inside the test folder. Temporary folders then stay inside it,
    // and the before/after file sets would catch anything left in them.
    fs::create_directory("tmp");
    talmer::test::VariableEnv temp("TEMP", (fs::current_path() / "tmp").string());
    QStandardItemModel arbre;
    // The tree needs its root row before a report can hang items under it.
    Rapport::InitArbreRapport(&arbre);
    Rapport rapport(&arbre, nullptr, CaracteristiquesBase{});
    const talmer::CodePage cp1252("1252");
    // The corpus is given a converter into code page 1252 and a second callback that here always
    // returns false.
    talmer::CreationCorpus corpus([&](const QString &s) { return cp1252.DepuisUnicode(s); },
                                  [](const QString &, std::vector<std::string> &, QString &) { return false; });
    // The source has to be added before the limit, so the corpus case can only fail while writing.
    ASSERT_TRUE(corpus.Ajoute(QStringLiteral("source.txt")));

    // One case per writer: a label, a call that returns its error message (empty on success), and
    // text that message must contain to name the file.
    struct Cas {
        const char *nom;
        std::function<QString()> ecrit;
        QString fichier;  // what the message must name
    };
    const Cas cas[] = {
        {"bytes at once",
         [] {
             EchecEcriture e;
             return Message(EcritFichierSur(QStringLiteral("octets.bin"), QByteArray(200, 'x'), &e), e);
         },
         QStringLiteral("«\u00A0octets.bin\u00A0»")},
        {"bytes piece by piece, their failure unchecked",
         [] {
             EchecEcriture e;
             // The producer ignores every write's result and reports success. Only the writer
             // itself can notice that the output was cut short.
             const bool ok = EcritFichierSur(
                 QStringLiteral("morceaux.txt"),
                 [](QIODevice &f) {
                     for (int i = 0; i < 20; ++i)
                         f.write("0123456789");
                     return true;
                 },
                 &e);
             return Message(ok, e);
         },
         QStringLiteral("«\u00A0morceaux.txt\u00A0»")},
        {"picture",
         [&] {
             QString erreur;
             // Quality 30; the error comes back through the last argument rather than the return
             // value.
             SauveBitmapJpeg(image, QStringLiteral("image.jpg"), 30, &erreur);
             return erreur;
         },
         QStringLiteral("image.jpg")},
        {"settings",
         [&] {
             QString erreur;
             configuration.Save(&erreur);
             return erreur;
         },
         QStringLiteral("talmer3.conf")},
        {"built corpus", [&] { return corpus.Ecrit(QStringLiteral("corpus.txt"), "titre", ""); },
         QStringLiteral("«\u00A0corpus.txt\u00A0»")},
        {"converted text", [&] { return talmer::ConvertitTexteUtf8(QStringLiteral("utf8.txt"), cp1252).erreur; },
         QStringLiteral("utf8_cp1252.txt")},
        {"report folder",
         [&] {
             // The report's message is checked only for the end of its quoted path, the XML file
             // inside the report folder.
             QString erreur;
             rapport.Genere(QStringLiteral("sortie"), &erreur);
             return erreur;
         },
         QStringLiteral("xml/rapport.xml\u00A0»")},
    };
    for (const Cas &c : cas) {
        // Taken before the limit is set, so the comparison below covers only what the writer left.
        const std::set<std::string> avant = Fichiers();
        QString message;
        {
            // The limit lasts only for this block, so the listing and the checks below run without
            // it.
            talmer::test::LimiteTailleFichiers limite(16);
            message = c.ecrit();
        }
        EXPECT_TRUE(message.contains(c.fichier)) << c.nom << ": " << message.toStdString();
        // The reason follows the file name in the " : reason" form that MessageEcriture builds.
        EXPECT_TRUE(message.contains(QStringLiteral(" : fichier trop volumineux"))) << c.nom << ": " << message.toStdString();
        // Equal sets mean the temporary file was removed and the target was neither made nor
        // replaced.
        EXPECT_EQ(Fichiers(), avant) << c.nom;
    }
    // The report was never saved; giving it up removes its temporary folder.
    rapport.Abandonne();
}

TEST_F(EcritureSure, AnEarlierFileStaysAsItWasAndALinkStaysALink)
{
    writeFile("garde.txt", "ancien");
    ::chmod("garde.txt", 0640);
    EchecEcriture echec;
    {
        talmer::test::LimiteTailleFichiers limite(16);
        // 100 bytes against a 16-byte limit: the write has to fail.
        EXPECT_FALSE(EcritFichierSur(QStringLiteral("garde.txt"), QByteArray(100, 'n'), &echec));
    }
    // EFBIG is the system's code for a file past its size limit.
    EXPECT_EQ(echec.code, EFBIG);
    EXPECT_EQ(readFile("garde.txt"), "ancien");
    // Only the original remains: no temporary file is left beside it.
    EXPECT_EQ(Fichiers(), std::set<std::string>{"./garde.txt"});

    // Replaced once whole, with its permissions.
    ASSERT_TRUE(EcritFichierSur(QStringLiteral("garde.txt"), QByteArray("nouveau")));
    EXPECT_EQ(readFile("garde.txt"), "nouveau");
    // The replacement keeps the mode set earlier, 0640, rather than a default.
    EXPECT_EQ(fs::status("garde.txt").permissions(), fs::perms(0640));

    // Through a link the file it points to is written.
    fs::create_symlink("garde.txt", "lien.txt");
    ASSERT_TRUE(EcritFichierSur(QStringLiteral("lien.txt"), QByteArray("par le lien")));
    // The link itself is kept, not replaced by a plain file, while its target takes the new
    // content.
    EXPECT_TRUE(fs::is_symlink("lien.txt"));
    EXPECT_EQ(readFile("garde.txt"), "par le lien");

    // A file that must not be written over: refused when it is there at the start, or when it
    // comes while the new one is written.
    FichierSur refuse(QStringLiteral("garde.txt"), FichierSur::Remplacement::JamaisRemplacer);
    // The target already exists, so opening is refused at once with EEXIST.
    EXPECT_FALSE(refuse.Ouvre());
    EXPECT_EQ(refuse.Echec().code, EEXIST);
    FichierSur neuf(QStringLiteral("neuf.txt"), FichierSur::Remplacement::JamaisRemplacer);
    ASSERT_TRUE(neuf.Ouvre());
    // The write reports all 7 bytes taken, though nothing is in place under the final name yet.
    EXPECT_EQ(neuf.write("le sien"), 7);
    // Another file appears under the name between opening and finishing.
    writeFile("neuf.txt", "un autre");
    // Finishing checks again and refuses: the file that came meanwhile is kept, and the failure
    // names it.
    EXPECT_FALSE(neuf.Termine());
    EXPECT_EQ(neuf.Echec().code, EEXIST);
    EXPECT_EQ(neuf.Echec().fichier, QStringLiteral("neuf.txt"));
    EXPECT_EQ(readFile("neuf.txt"), "un autre");

    // A producer that throws leaves nothing either.
    EXPECT_THROW(EcritFichierSur(QStringLiteral("jete.txt"),
                                 [](QIODevice &f) -> bool {
                                     f.write("debut");
                                     throw std::runtime_error("arrêt");
                                 }),
                 std::runtime_error);
    // Neither "jete.txt" nor its temporary file survives the exception.
    EXPECT_EQ(Fichiers(), (std::set<std::string>{"./garde.txt", "./lien.txt", "./neuf.txt"}));
}

TEST_F(EcritureSure, FoldersAreMadeFromTheTopDownAndARefusalNamesTheFolderAndWhy)
{
    writeFile("fichier", "x");
    fs::create_directories("existe");
    const struct {
        const char *dossier;
        const char *echoue; // the folder named in the failure, "" for none
        int code;
    } cas[] = {
        {"a/b/c/", "", 0},
        {"a/b/c", "", 0},
        {"existe", "", 0},
        {"existe//d/", "", 0},
        {"fichier/sous/", "fichier/", ENOTDIR},
        {"a/b/c/fichier/x", "", 0},
    };
    for (const auto &c : cas) {
        EchecEcriture echec;
        // The call returns true exactly for the cases expected to succeed.
        EXPECT_EQ(talmer::CreeDossiers(QString::fromUtf8(c.dossier), &echec), c.code == 0) << c.dossier;
        // On success the failure stays empty: no name and code 0.
        EXPECT_EQ(echec.fichier, QString::fromUtf8(c.echoue)) << c.dossier;
        EXPECT_EQ(echec.code, c.code) << c.dossier;
        if (c.code == 0) {
            EXPECT_TRUE(fs::is_directory(c.dossier)) << c.dossier;
        }
    }
    // A folder the system does not let anyone write into (a permission only binds other users
    // than root).
    fs::create_directories("lecture");
    // Read and enter only, so no folder can be made inside it.
    fs::permissions("lecture", fs::perms::owner_read | fs::perms::owner_exec);
    EchecEcriture echec;
    const bool cree = talmer::CreeDossiers(QStringLiteral("lecture/rapport/contenu/"), &echec);
    if (geteuid() != 0) {
        EXPECT_FALSE(cree);
        // Creation goes from the top down. The first level that cannot be made,
        // "lecture/rapport/", is the one named, and nothing deeper is tried after it.
        EXPECT_EQ(echec.fichier, QStringLiteral("lecture/rapport/"));
        EXPECT_EQ(RaisonEcriture(echec), QString::fromUtf8("permission refusée"));
    }
    // Write permission is given back so the temporary folder can be removed afterwards.
    fs::permissions("lecture", fs::perms::owner_all);
}

TEST_F(EcritureSure, ARemovedFileIsGoneAtOnceALinkGoesAloneAndAMissingNameFails)
{
    // A large file given up while written, and a whole one removed: both names are gone when
    // the call returns (their space comes back in the background).
    {
        FichierSur fichier(QStringLiteral("page.html"));
        ASSERT_TRUE(fichier.Ouvre());
        // 1 << 20 is 1,048,576 bytes; 24 writes make 24 MiB, a large file to give up on.
        const QByteArray megaoctet(1 << 20, 'x');
        for (int i = 0; i < 24; ++i)
            ASSERT_EQ(fichier.write(megaoctet), megaoctet.size());
        fichier.Abandonne();
        // Abandonne removes the temporary file before it returns.
        EXPECT_TRUE(Fichiers().empty());
    }
    // 20 << 20 bytes, 20 MiB, a large file to remove.
    writeFile("coran.don", std::string(20 << 20, 'y'));
    writeFile("cible.txt", "garde");
    fs::create_symlink("cible.txt", "lien.txt");
    EXPECT_TRUE(talmer::RetireFichier(QStringLiteral("coran.don")));
    // Removing a link removes the link alone; its target keeps its content.
    EXPECT_TRUE(talmer::RetireFichier(QStringLiteral("lien.txt")));
    EXPECT_EQ(Fichiers(), (std::set<std::string>{"./cible.txt"}));
    EXPECT_EQ(readFile("cible.txt"), "garde");
    // errno is cleared first, so ENOENT below can only come from this call.
    errno = 0;
    EXPECT_FALSE(talmer::RetireFichier(QStringLiteral("absent.txt")));
    EXPECT_EQ(errno, ENOENT);
}

TEST(RaisonEcriture, FrenchForTheCommonReasonsThroughTheCatalogueElseTheSystemsOwn)
{
    const EchecEcriture plein{QStringLiteral("/tmp/tfg.html"), ENOSPC};
    // The message takes the form "Impossible d'écrire « name » : reason", with non-breaking spaces
    // inside the quote marks.
    EXPECT_EQ(MessageEcriture(plein),
              QString::fromUtf8("Impossible d'écrire «\u00A0/tmp/tfg.html\u00A0» : plus d'espace sur le disque"));
    EXPECT_EQ(RaisonEcriture({QStringLiteral("f"), EDQUOT}), QString::fromUtf8("quota de disque dépassé"));
    EXPECT_EQ(RaisonEcriture({QStringLiteral("f"), EROFS}), QString::fromUtf8("système de fichiers en lecture seule"));
    // A reason with no French text in the catalogue falls back to the system's own text in the
    // local 8-bit encoding.
    EXPECT_EQ(RaisonEcriture({QStringLiteral("f"), ENAMETOOLONG}), QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));

    ASSERT_TRUE(InitialiseTraduction(QStringLiteral("en")));
    const QString anglais = MessageEcriture(plein);
    // French is put back before the check, so a failed comparison cannot leave later tests in
    // English.
    InitialiseTraduction(QStringLiteral("fr"));
    EXPECT_EQ(anglais, QStringLiteral("Cannot write \u201C/tmp/tfg.html\u201D: no space left on device"));
}
