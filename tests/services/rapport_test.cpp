// The analysis report: items in the temporary folder, notes, and the report folder it writes.
#include "services/rapport.h"

#include "engine/base_fixture.h"

#include "platform/qt/ecriture_sure.h"
#include "services/configuration.h"
#include "services/utilitaires.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStandardItemModel>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

namespace fs = std::filesystem;
using talmer::test::readFile;
using talmer::test::writeFile;

namespace {

// A fixed creation time, so the report's name, the base name followed by "_" and a
// year-month-day-hour-minute-second stamp, is known in advance and can be matched against the
// fixture files.
const QDateTime creation(QDate(2026, 12, 9), QTime(8, 5, 3));

// Characteristics with distinct counts, so each row of the index's table can be told apart in the
// byte-for-byte fixture comparison.
CaracteristiquesBase ville()
{
    CaracteristiquesBase c;
    c.NomBase = "ville";
    c.Nbocc = 1234;
    c.Nbform = 456;
    c.Fmax = 78;
    c.Nhap = 90;
    return c;
}

// Expected output is read from the "rapport" subfolder of the test fixtures.
std::string fixture(const char *nom)
{
    return readFile(fs::path(TALMER_FIXTURES_DIR) / "rapport" / nom);
}

// Every file and folder under the given folder, as relative paths with forward slashes. Folders
// appear as entries of their own, e.g. "contenu" beside "contenu/x.html".
std::set<std::string> contenuDe(const fs::path &dossier)
{
    std::set<std::string> noms;
    for (const auto &e : fs::recursive_directory_iterator(dossier))
        noms.insert(fs::relative(e.path(), dossier).generic_string());
    return noms;
}

// The conversion goes through toStdString, so the path holds the name's UTF-8 bytes.
fs::path chemin(const QString &q)
{
    return fs::path(q.toStdString());
}

// SetUp makes "tmp" and points TEMP at it before any report exists, so every report's temporary
// folder lands inside the test folder.
class RapportTest : public talmer::test::InTempDir {
protected:
    void SetUp() override
    {
        fs::create_directory("tmp");
        // Held in an optional so it can be made after "tmp" exists and undone in TearDown, not at
        // fixture construction.
        temp_.emplace("TEMP", (fs::current_path() / "tmp").string());
        FixeConfigurationProgramme(&config_);
        // Adds the root row that every report hangs its items under.
        Rapport::InitArbreRapport(&arbre_);
    }
    void TearDown() override
    {
        FixeConfigurationProgramme(nullptr);
        temp_.reset();
    }

    // Writes the files of an HTML item into the report's temporary folder.
    static void page(const Rapport &r, const char *base, const std::string &html, const char *xml = nullptr)
    {
        // The temporary folder ends with a separator; joining it as a path gives
        // "<folder>/<base>.html" and, when given, "<base>.xml".
        const fs::path t = chemin(r.DossierTemporaire());
        writeFile(t / (std::string(base) + ".html"), html);
        if (xml)
            writeFile(t / (std::string(base) + ".xml"), xml);
    }

    // A 40x30 picture saved as JPEG at quality 30 into the temporary folder. A failed ASSERT here
    // only leaves this helper, not the calling test.
    static void image(const Rapport &r, const char *nom)
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(SauveBitmapJpeg(img, r.DossierTemporaire() + QString::fromLatin1(nom), 30));
    }

    ConfigurationT3 config_;
    QStandardItemModel arbre_;
    std::optional<talmer::test::VariableEnv> temp_;
};

} // namespace

TEST_F(RapportTest, ReportFolderOfASmallReportByteForByte)
{
    Rapport r(&arbre_, nullptr, ville(), creation);
    // The base name, "_" and the creation stamp: the name of the folder that generation makes.
    EXPECT_EQ(r.Nom(), QStringLiteral("ville_20261209-080503"));

    page(r, "pclcauteur", "<html><body>Partition auteur</body></html>\r\n",
         "<partition cle=\"auteur\">\n<partie nom=\"Dupont\"/>\n</partition>\n");
    // Caption, item name, title and kind. A page's item name has no extension, and nullptr means
    // the item was refused.
    ASSERT_NE(r.AjouteElement(QStringLiteral("PCLC - auteur"), QStringLiteral("pclcauteur"), QString(), GenreElement::Page),
              nullptr);
    image(r, "img-grapheZipf-0.jpg");
    // An image item is named by its JPEG file, extension included; generation adds an HTML page
    // beside it.
    ASSERT_NE(r.AjouteElement(QStringLiteral("Zipf (1)"), QStringLiteral("img-grapheZipf-0.jpg"),
                              QStringLiteral("Courbe de Zipf <i>ville</i>"), GenreElement::Image),
              nullptr);
    page(r, "conc1", "<html><body>Concordance</body></html>\r\n", "<concordance pivot=\"\xE9t\xE9\"/>\n");
    QStandardItem *conc = r.AjouteElement(QString::fromUtf8("Concordance de « été »"), QStringLiteral("conc1"),
                                          QString(), GenreElement::Page);
    ASSERT_NE(conc, nullptr);
    // The note is given with CRLF line ends and raw markup.
    r.FixeMemo(MemoRapport(QString::fromUtf8("Première ligne\r\nDeux <b>\r\n")), conc);
    // Adding items makes the report unsaved until the next successful generation.
    EXPECT_FALSE(r.EstSauve());

    QString erreur;
    ASSERT_TRUE(r.Genere(QStringLiteral("sortie"), &erreur)) << erreur.toStdString();
    EXPECT_TRUE(r.EstSauve());
    const fs::path R = fs::current_path() / "sortie" / "ville_20261209-080503";
    // The destination is the path as given, plus the report folder and a trailing separator, in
    // the platform's form.
    EXPECT_EQ(r.Destination(), QString::fromStdString(fs::path("sortie/ville_20261209-080503/").string()));

    // Two files for the image item, its JPEG and a generated page, plus the four decor GIFs in
    // "contenu"; the XML fragments are not copied one by one.
    EXPECT_EQ(contenuDe(R), (std::set<std::string>{
                                "index.htm", "contenu", "xml", "xml/rapport.xml", "contenu/pclcauteur.html",
                                "contenu/img-grapheZipf-0.jpg", "contenu/img-grapheZipf-0.html", "contenu/conc1.html",
                                "contenu/paper.gif", "contenu/bulle.gif", "contenu/cube.gif", "contenu/grille.gif"}));
    EXPECT_EQ(readFile(R / "index.htm"), fixture("index.htm"));
    EXPECT_EQ(readFile(R / "xml" / "rapport.xml"), fixture("rapport.xml"));
    EXPECT_EQ(readFile(R / "contenu" / "img-grapheZipf-0.html"), fixture("img-grapheZipf-0.html"));

    // Page and picture files are copied byte for byte from the temporary folder.
    const fs::path t = chemin(r.DossierTemporaire());
    EXPECT_EQ(readFile(R / "contenu" / "pclcauteur.html"), readFile(t / "pclcauteur.html"));
    EXPECT_EQ(readFile(R / "contenu" / "conc1.html"), readFile(t / "conc1.html"));
    EXPECT_EQ(readFile(R / "contenu" / "img-grapheZipf-0.jpg"), readFile(t / "img-grapheZipf-0.jpg"));
    for (const char *decor : {"paper.gif", "bulle.gif", "cube.gif", "grille.gif"}) {
        // Each decor comes from the program's image resources. It starts with the GIF89a
        // signature, is copied unchanged, and loads as a picture.
        const std::string source = readFile(fs::path(TALMER_SOURCE_DIR) / "resources" / "images" / decor);
        EXPECT_EQ(source.substr(0, 6), "GIF89a") << decor;
        EXPECT_EQ(readFile(R / "contenu" / decor), source) << decor;
        EXPECT_FALSE(QImage(QString::fromStdString((R / "contenu" / decor).string())).isNull()) << decor;
    }
    // Generation copies from the temporary folder and leaves it whole.
    EXPECT_TRUE(fs::exists(t / "pclcauteur.xml"));
}

TEST_F(RapportTest, SavedFlagDeletedNodesAndASecondGeneration)
{
    Rapport r(&arbre_, nullptr, ville(), creation);
    // A new report with nothing added counts as saved.
    EXPECT_TRUE(r.EstSauve());
    page(r, "a", "A");
    page(r, "b", "B");
    r.AjouteElement(QStringLiteral("A"), QStringLiteral("a"), QString(), GenreElement::Page);
    EXPECT_FALSE(r.EstSauve());
    // A destination with a trailing slash gives the same report folder as one without.
    ASSERT_TRUE(r.Genere(QStringLiteral("sortie/")));
    EXPECT_TRUE(r.EstSauve());
    r.AjouteElement(QStringLiteral("B"), QStringLiteral("b"), QString(), GenreElement::Page);
    EXPECT_FALSE(r.EstSauve());

    // The node of A is deleted: A is left out of the second generation, whose files replace the
    // first ones; A's copy from the first stays in "contenu".
    QStandardItem *racine = arbre_.item(0);
    ASSERT_EQ(racine->rowCount(), 2);
    // Each node stores its item's number in order of adding: 1 for the second item.
    EXPECT_EQ(racine->child(1)->data(Rapport::RoleElement).toInt(), 1);
    racine->removeRow(0);
    ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
    const fs::path R = fs::path("sortie") / "ville_20261209-080503";
    const std::string index = readFile(R / "index.htm");
    EXPECT_EQ(index.find("contenu/a.html"), std::string::npos);
    EXPECT_NE(index.find("<ol>\r\n<li><a href=\"contenu/b.html\">B</a></li>\r\n</ol>\r\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(R / "contenu" / "a.html"));
    // Deleting a node leaves the item count at 2.
    EXPECT_EQ(r.NbElements(), 2);

    // Every node deleted: an index whose list is empty; no XML fragment at all.
    racine->removeRow(0);
    // With no node left, the list in the index is empty and the XML is just the declaration and an
    // empty root.
    ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
    EXPECT_NE(readFile(R / "index.htm").find("</table><br><br>\r\n<ol>\r\n</ol>\r\n</body></html>\r\n"), std::string::npos);
    EXPECT_EQ(readFile(R / "xml" / "rapport.xml"), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<rapport>\n</rapport>");
}

TEST_F(RapportTest, PictureItemNamesAndLinks)
{
    Rapport r(&arbre_, nullptr, ville(), creation);
    image(r, "img-afc-3.jpg");
    // Image item with a caption, item name, a title and the Image kind.
    r.AjouteElement(QStringLiteral("AFC (3)"), QStringLiteral("img-afc-3.jpg"), QStringLiteral("Plan"), GenreElement::Image);
    // A page whose name happens to hold ".jpg" is still a page: its kind is stored.
    page(r, "liste.jpg.notes", "P");
    r.AjouteElement(QStringLiteral("P"), QStringLiteral("liste.jpg.notes"), QString(), GenreElement::Page);
    ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
    const fs::path c = fs::path("sortie") / "ville_20261209-080503" / "contenu";
    // The image keeps its JPEG and gets a page named after it with ".jpg" replaced by ".html".
    EXPECT_TRUE(fs::exists(c / "img-afc-3.jpg"));
    EXPECT_TRUE(fs::exists(c / "img-afc-3.html"));
    // The page's whole name keeps ".jpg" and has ".html" added.
    EXPECT_TRUE(fs::exists(c / "liste.jpg.notes.html"));
    const std::string index = readFile(fs::path("sortie") / "ville_20261209-080503" / "index.htm");
    EXPECT_NE(index.find("<li><a href=\"contenu/img-afc-3.html\">AFC (3)</a></li>\r\n"), std::string::npos);
    EXPECT_NE(index.find("<li><a href=\"contenu/liste.jpg.notes.html\">P</a></li>\r\n"), std::string::npos);
}

TEST_F(RapportTest, DestinationWithOrWithoutSlash)
{
    // The same destination written with and without a trailing slash. Each report generates into
    // the same folder, replacing the files of the one before.
    for (const char *dest : {"Rapports", "Rapports/"}) {
        Rapport r(&arbre_, nullptr, ville(), creation);
        ASSERT_TRUE(r.Genere(QString::fromLatin1(dest)));
        EXPECT_EQ(r.Destination(), QStringLiteral("Rapports/ville_20261209-080503/")) << dest;
        EXPECT_TRUE(fs::exists("Rapports/ville_20261209-080503/index.htm"));
    }
    EXPECT_EQ(contenuDe("Rapports").count("ville_20261209-080503"), 1u);
}

TEST_F(RapportTest, RightToLeftSet)
{
    config_.SetCharsetIndex(4); // Arabe
    Rapport r(&arbre_, nullptr, ville(), creation);
    // The code page name and direction come from the configuration's charset at construction.
    EXPECT_EQ(r.Charset(), "windows-1256");
    EXPECT_EQ(r.Direction(), "RTL");
    page(r, "p", "x");
    // An Arabic caption in the page's code page; a character it lacks as a reference.
    r.AjouteElement(QString::fromUtf8("كتاب Ж"), QStringLiteral("p"), QString(), GenreElement::Page);
    ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
    const std::string index = readFile("sortie/ville_20261209-080503/index.htm");
    // rfind(..., 0) == 0 tests that the index starts with the meta line declaring the code page.
    EXPECT_EQ(index.rfind("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=windows-1256\" />\r\n", 0), 0u);
    EXPECT_NE(index.find("<body background=\"contenu/paper.gif\"\r\ndir=\"RTL\">\r\n"), std::string::npos);
    // The Arabic letters are written as single bytes of the page's code page; the Cyrillic letter,
    // absent from it, as a decimal character reference.
    EXPECT_NE(index.find("\">\xDF\xCA\xC7\xC8 &#1046;</a></li>"), std::string::npos);
    // The XML declares the same code page as the index.
    EXPECT_EQ(readFile("sortie/ville_20261209-080503/xml/rapport.xml").rfind("<?xml version=\"1.0\" encoding=\"windows-1256\"?>\n", 0), 0u);
}

TEST_F(RapportTest, Notes)
{
    Rapport r(&arbre_, nullptr, ville(), creation);
    page(r, "a", "A");
    page(r, "b", "B");
    QStandardItem *a = r.AjouteElement(QStringLiteral("A"), QStringLiteral("a"), QString(), GenreElement::Page);
    QStandardItem *b = r.AjouteElement(QStringLiteral("B"), QStringLiteral("b"), QString(), GenreElement::Page);
    ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
    // State 1 is a node without a note.
    EXPECT_EQ(a->data(Rapport::RoleEtat).toInt(), 1);
    EXPECT_EQ(r.Memo(a), nullptr);

    r.FixeMemo(MemoRapport(QStringLiteral("premier\r\n")), a);
    // A second note replaces the first.
    r.FixeMemo(MemoRapport(QStringLiteral("second\r\n")), a);
    // Even an empty note moves the node to state 2.
    r.FixeMemo(MemoRapport(QString()), b);
    // The root can take a note too; the index shows it nowhere.
    r.FixeMemo(MemoRapport(QStringLiteral("sur la racine\r\n")), arbre_.item(0));
    EXPECT_EQ(a->data(Rapport::RoleEtat).toInt(), 2);
    EXPECT_EQ(b->data(Rapport::RoleEtat).toInt(), 2);
    EXPECT_EQ(arbre_.item(0)->data(Rapport::RoleEtat).toInt(), 2);
    ASSERT_NE(r.Memo(a), nullptr);
    EXPECT_EQ(r.Memo(a)->GetTexte(), QStringLiteral("second\r\n"));
    // Attaching a note does not make the report unsaved.
    EXPECT_TRUE(r.EstSauve());

    ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
    const std::string index = readFile("sortie/ville_20261209-080503/index.htm");
    // A note follows its item's link inside the same list entry, exactly as typed.
    EXPECT_NE(index.find("<li><a href=\"contenu/a.html\">A</a>second\r\n</li>\r\n"
                         "<li><a href=\"contenu/b.html\">B</a></li>\r\n</ol>"),
              std::string::npos);
    EXPECT_EQ(index.find("premier"), std::string::npos);
    EXPECT_EQ(index.find("racine"), std::string::npos);

    // A note never passes to a node added after its own node was deleted.
    arbre_.item(0)->removeRow(0);
    page(r, "c", "C");
    QStandardItem *c = r.AjouteElement(QStringLiteral("C"), QStringLiteral("c"), QString(), GenreElement::Page);
    EXPECT_EQ(r.Memo(c), nullptr);
}

TEST_F(RapportTest, CaptionsAreHtmlNotesAsTypedAndTheXmlStaysWellFormed)
{
    Rapport r(&arbre_, nullptr, ville(), creation);
    page(r, "ville_section-812_1_3", "S");
    // A caption holding an HTML entity, which the index keeps as written.
    QStandardItem *section = r.AjouteElement(QStringLiteral("Section n&deg;3"), QStringLiteral("ville_section-812_1_3"),
                                             QStringLiteral(" "), GenreElement::Page);
    ASSERT_NE(section, nullptr);
    r.FixeMemo(MemoRapport(QStringLiteral("<b>gras\r\n")), section);
    // A caption made from a spelling: the window escapes that piece when it makes the caption.
    const char *const fragment = "<documentation>\n<concordance>\n<ligContConcordance><contexte> le</contexte>"
                                 "<pole>R&amp;D \"x\"</pole><contexte></contexte></ligContConcordance>\n"
                                 "</concordance>\n</documentation>\n";
    page(r, "conc0", "C", fragment);
    // The caption is escaped before it is added, so its "&" reaches the index as "&amp;".
    QStandardItem *conc = r.AjouteElement(EchappeTexte(QString::fromUtf8("Concordance de : R&D \"x\" é")),
                                          QStringLiteral("conc0"), QStringLiteral(" "), GenreElement::Page);
    ASSERT_NE(conc, nullptr);

    // The tree shows what the index shows.
    EXPECT_EQ(section->text(), QString::fromUtf8("Section n°3"));
    EXPECT_EQ(conc->text(), QString::fromUtf8("Concordance de : R&D \"x\" é"));

    ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
    const fs::path R = fs::path("sortie") / "ville_20261209-080503";
    const std::string index = readFile(R / "index.htm");
    // Captions and notes pass into the index untouched, the accented letter written as a single
    // byte of the page's code page.
    EXPECT_NE(index.find("</table><br><br>\r\n<ol>\r\n"
                         "<li><a href=\"contenu/ville_section-812_1_3.html\">Section n&deg;3</a><b>gras\r\n</li>\r\n"
                         "<li><a href=\"contenu/conc0.html\">Concordance de : R&amp;D \"x\" \xE9</a></li>\r\n"
                         "</ol>\r\n</body></html>\r\n"),
              std::string::npos)
        << index;

    // Captions and notes stay in the index: the XML document holds only the fragments.
    const std::string xml = readFile(R / "xml" / "rapport.xml");
    // The XML is the declaration, the "rapport" root and each item's fragment written as it is in
    // the temporary folder.
    EXPECT_EQ(xml, std::string("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<rapport>\n") + fragment + "</rapport>");
    // Parsing the whole document shows it is well formed and that the pole's "&amp;" reads back as
    // "&".
    QXmlStreamReader lecteur(QByteArray::fromStdString(xml));
    QStringList poles;
    while (!lecteur.atEnd())
        if (lecteur.readNext() == QXmlStreamReader::StartElement && lecteur.name() == QLatin1String("pole"))
            poles << lecteur.readElementText();
    EXPECT_FALSE(lecteur.hasError()) << lecteur.errorString().toStdString();
    EXPECT_EQ(poles, QStringList{QStringLiteral("R&D \"x\"")});
}

TEST_F(RapportTest, DoubleByteSetsDeclareTheirRegisteredCharsetNames)
{
    const struct {
        int index;
        const char *nom;
    } cas[] = {{3, "Shift_JIS"}, {7, "Big5"}, {8, "GBK"}, {11, "EUC-KR"}, {12, "Johab"}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        config_.SetCharsetIndex(c.index);
        Rapport r(&arbre_, nullptr, ville(), creation);
        EXPECT_EQ(r.Charset(), c.nom);
        ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
        // The index starts with a meta line naming the charset.
        EXPECT_EQ(readFile("sortie/ville_20261209-080503/index.htm").rfind(std::string("<html><head><meta http-equiv=\"Content-Type\" "
                                                       "content=\"text/html;charset=") + c.nom + "\" />\r\n", 0),
                  0u);
        // An empty report's XML: just the declaration with that encoding and an empty root.
        EXPECT_EQ(readFile("sortie/ville_20261209-080503/xml/rapport.xml"),
                  std::string("<?xml version=\"1.0\" encoding=\"") + c.nom + "\"?>\n<rapport>\n</rapport>");
    }
}

// A file that is missing is skipped: the item's index line is written all the same, and the report
// counts as saved.
TEST_F(RapportTest, MissingFilesAreSkippedAndTheReportIsSaved)
{
    Rapport r(&arbre_, nullptr, ville(), creation);
    page(r, "present", "P");
    r.AjouteElement(QStringLiteral("Present"), QStringLiteral("present"), QString(), GenreElement::Page);
    r.AjouteElement(QStringLiteral("Absent"), QStringLiteral("absent"), QString(), GenreElement::Page);
    r.AjouteElement(QStringLiteral("Image absente"), QStringLiteral("img-x.jpg"), QStringLiteral("T"), GenreElement::Image);
    // A decor folder with only three of the four GIFs, each just the six-byte signature.
    // Generation copies whatever decor is present and skips the missing one.
    fs::create_directory("decors");
    for (const char *decor : {"paper.gif", "bulle.gif", "cube.gif"})
        writeFile(fs::path("decors") / decor, "GIF89a");
    r.FixeDossierDecors(QStringLiteral("decors"));

    QString erreur;
    // Missing item files and a missing decor are not failures: no message, and the report is
    // saved.
    EXPECT_TRUE(r.Genere(QStringLiteral("sortie"), &erreur)) << erreur.toStdString();
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_TRUE(r.EstSauve());
    const fs::path R = fs::current_path() / "sortie" / "ville_20261209-080503";
    // No absent.html, no img-x.jpg and no grille.gif. The missing image still gets its generated
    // page.
    EXPECT_EQ(contenuDe(R), (std::set<std::string>{"index.htm", "contenu", "xml", "xml/rapport.xml",
                                                   "contenu/present.html", "contenu/img-x.html", "contenu/paper.gif",
                                                   "contenu/bulle.gif", "contenu/cube.gif"}));
    const std::string index = readFile(R / "index.htm");
    // The index lists all three items, including those whose files were skipped.
    EXPECT_NE(index.find("<ol>\r\n"
                         "<li><a href=\"contenu/present.html\">Present</a></li>\r\n"
                         "<li><a href=\"contenu/absent.html\">Absent</a></li>\r\n"
                         "<li><a href=\"contenu/img-x.html\">Image absente</a></li>\r\n"
                         "</ol>\r\n"),
              std::string::npos)
        << index;
}

TEST_F(RapportTest, FailuresAreReportedAndKeepTheReportUnsaved)
{
    Rapport r(&arbre_, nullptr, ville(), creation);
    page(r, "present", "P");
    r.AjouteElement(QStringLiteral("Present"), QStringLiteral("present"), QString(), GenreElement::Page);
    QString erreur;

    // An item's copy that cannot be written (a folder in its place): the others are written.
    page(r, "autre", "A");
    r.AjouteElement(QStringLiteral("Autre"), QStringLiteral("autre"), QString(), GenreElement::Page);
    // A folder under the copy's name, so writing present.html fails.
    fs::create_directories("sortie/ville_20261209-080503/contenu/present.html");
    EXPECT_FALSE(r.Genere(QStringLiteral("sortie"), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("present.html"))) << erreur.toStdString();
    // One failed copy does not stop the others.
    EXPECT_TRUE(fs::exists("sortie/ville_20261209-080503/contenu/autre.html"));
    EXPECT_FALSE(r.EstSauve());

    // Once the way is clear, the same report saves.
    fs::remove("sortie/ville_20261209-080503/contenu/present.html");
    EXPECT_TRUE(r.Genere(QStringLiteral("sortie"), &erreur)) << erreur.toStdString();
    EXPECT_TRUE(r.EstSauve());
    // Made unsaved again, so the checks below show that a failed generation does not count as a
    // save.
    r.AjouteElement(QStringLiteral("Encore"), QStringLiteral("present"), QString(), GenreElement::Page);

    // A destination that cannot be made (a file lies in the way): the folder refused and the
    // system's reason.
    writeFile("fichier", "x");
    EXPECT_FALSE(r.Genere(QStringLiteral("fichier/sous"), &erreur));
    // The refusal names the first folder it could not make, then gives the system's text for the
    // code.
    EXPECT_EQ(erreur, QString::fromUtf8("Impossible de créer le dossier «\u00A0fichier/\u00A0» : ") +
                          talmer::TexteDuSysteme(ENOTDIR));
    EXPECT_FALSE(r.EstSauve());

    // An index that cannot be written (a folder in its place): the destination stays the last good one.
    const QString avant = r.Destination();
    // A folder under the index's name makes the index write fail after the report folder is made.
    fs::create_directories("bloque/ville_20261209-080503/index.htm");
    EXPECT_FALSE(r.Genere(QStringLiteral("bloque"), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("index.htm"))) << erreur.toStdString();
    // Destination changes only on success: it keeps the previous good one.
    EXPECT_EQ(r.Destination(), avant);
    EXPECT_FALSE(r.EstSauve());

    // No destination: nothing written.
    EXPECT_FALSE(r.Genere(QString(), &erreur));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_FALSE(r.EstSauve());
}

TEST_F(RapportTest, UnsafeItemNamesAreRefused)
{
    Rapport r(&arbre_, nullptr, ville(), creation);
    // Empty, "." and "..", paths that leave or enter a folder with either separator, and a line
    // break: each one is refused.
    for (const char *nom : {"", ".", "..", "../x", "a/b", "a\\b", "a\nb"})
        EXPECT_EQ(r.AjouteElement(QStringLiteral("x"), QString::fromLatin1(nom), QString(), GenreElement::Page), nullptr)
            << nom;
    // An image item must be a JPEG with a name before the extension.
    EXPECT_EQ(r.AjouteElement(QStringLiteral("x"), QStringLiteral("img.png"), QString(), GenreElement::Image), nullptr);
    EXPECT_EQ(r.AjouteElement(QStringLiteral("x"), QStringLiteral(".jpg"), QString(), GenreElement::Image), nullptr);
    // Refused items leave no count, no tree row and the saved state unchanged.
    EXPECT_EQ(r.NbElements(), 0);
    EXPECT_TRUE(r.EstSauve());
    EXPECT_EQ(arbre_.item(0)->rowCount(), 0);
    // A name made from a key spelling is accepted.
    const QString nom = QStringLiteral("pclc") + QString::fromStdString(NomDeFichierSur("../\xE9t\xE9"));
    EXPECT_NE(r.AjouteElement(QStringLiteral("x"), nom, QString(), GenreElement::Page), nullptr);
}

TEST_F(RapportTest, NameTreeAndTemporaryFolder)
{
    CaracteristiquesBase c = ville();
    c.NomBase = "../r\xC3\xA9sum\xC3\xA9";
    QString temporaire;
    {
        Rapport r(&arbre_, nullptr, c, creation);
        // The name is one folder name, the base's name read as the file name it is.
        EXPECT_EQ(r.Nom(), QString::fromUtf8(".._résumé_20261209-080503"));
        EXPECT_EQ(arbre_.rowCount(), 1);
        EXPECT_EQ(arbre_.item(0)->text(), QStringLiteral("Elements du rapport"));
        // The root starts in state 1.
        EXPECT_EQ(arbre_.item(0)->data(Rapport::RoleEtat).toInt(), 1);
        ASSERT_TRUE(r.DossierTemporaireValide());
        temporaire = r.DossierTemporaire();
        EXPECT_TRUE(temporaire.endsWith(QLatin1Char('/')));
        EXPECT_TRUE(QDir(temporaire).dirName().startsWith(QStringLiteral("tam3-")));
        // The folder ends with a separator, so two parent steps go from "tmp/tam3-.../" to "tmp":
        // the temporary folder sits right inside TEMP.
        EXPECT_EQ(chemin(temporaire).parent_path().parent_path(), fs::current_path() / "tmp");
        page(r, "a", "A");
        // Saved (nothing added): the folder goes with the report.
    }
    // A report that is saved, with nothing added, takes its temporary folder with it when it is
    // destroyed.
    EXPECT_FALSE(fs::exists(chemin(temporaire)));

    {
        Rapport r(&arbre_, nullptr, c, creation);
        temporaire = r.DossierTemporaire();
        page(r, "a", "A");
        r.AjouteElement(QStringLiteral("A"), QStringLiteral("a"), QString(), GenreElement::Page);
        // Unsaved and not abandoned: the items stay on disk.
    }
    // An unsaved report keeps its items on disk after it is destroyed.
    EXPECT_TRUE(fs::exists(chemin(temporaire) / "a.html"));

    {
        Rapport r(&arbre_, nullptr, c, creation);
        temporaire = r.DossierTemporaire();
        page(r, "a", "A");
        r.AjouteElement(QStringLiteral("A"), QStringLiteral("a"), QString(), GenreElement::Page);
        r.Abandonne();
    }
    // Giving the report up removes the folder even while unsaved.
    EXPECT_FALSE(fs::exists(chemin(temporaire)));

    {
        Rapport r(&arbre_, nullptr, c, creation);
        // The current report is set here; destroying the report clears it.
        FixeRapportCourant(&r);
        EXPECT_EQ(RapportCourant(), &r);
    }
    // The current report never outlives its object.
    EXPECT_EQ(RapportCourant(), nullptr);
}

TEST_F(RapportTest, DefaultDestinationIsWritable)
{
    // Starts true, so the check below shows that the call sets it.
    bool repli = true;
    const QString dossier = Rapport::DossierParDefaut(&repli);
    // The folder ends with "/RAPPORT" whichever place is chosen.
    EXPECT_TRUE(dossier.endsWith(QStringLiteral("/RAPPORT")));
    // The build folder is writable: the folder beside the program.
    EXPECT_FALSE(repli);
    EXPECT_EQ(dossier, QCoreApplication::applicationDirPath() + QStringLiteral("/RAPPORT"));
}


TEST_F(RapportTest, NameAndCountsFromALoadedBase)
{
    // A small base built from one line of text with two separator characters.
    auto base = talmer::test::makeBase("<auteur=A> Le chat dort. Le chat mange.\r\n", ".,", "ville");
    ASSERT_TRUE(base);
    // The characteristics copy the base's name and its counts.
    const CaracteristiquesBase c = CaracteristiquesDe(base.get());
    EXPECT_EQ(c.NomBase, base->NomBase());
    EXPECT_EQ(c.Nbocc, base->Nbocc());
    // The constructor that takes a base reads its name and counts itself.
    Rapport r(&arbre_, base.get(), creation);
    EXPECT_EQ(r.Base(), base.get());
    EXPECT_TRUE(r.Nom().endsWith(QStringLiteral("_20261209-080503")));
    EXPECT_TRUE(r.Nom().startsWith(QString::fromLatin1(base->NomBase())));
    ASSERT_TRUE(r.Genere(QStringLiteral("sortie")));
    const std::string index = readFile(chemin(r.Destination()) / "index.htm");
    // Each count sits in its table row: the label, a right-aligned cell, the number, then CRLF.
    EXPECT_NE(index.find("Nombre des occurrences <td align=right>" + std::to_string(base->Nbocc()) + "\r\n"), std::string::npos);
    EXPECT_NE(index.find("Nombre des formes<td align=right>" + std::to_string(base->Nbform()) + "\r\n"), std::string::npos);
    EXPECT_NE(index.find("Fr&eacute;quence maximale<td align=right>" + std::to_string(base->Fmax()) + "\r\n"), std::string::npos);
    EXPECT_NE(index.find("Nombre des hapax<td align=right>" + std::to_string(base->Nhap()) + "\r\n"), std::string::npos);
    // No base gives zero counts.
    EXPECT_EQ(CaracteristiquesDe(nullptr).Nbocc, 0);
}
