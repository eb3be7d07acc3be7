// Opening, segmenting and closing bases: what a base brings with it, the load errors, the
// command line, and the checks and questions before a text is segmented.
#include "shell/fenprinc_fixture.h"

#include "engine/charg1.h"
#include "engine/fichiers.h"
#include "services/corpus_registry.h"
#include "services/mesures.h"
#include "shell/barre_etat.h"
#include "shell/fenchoixdelimforme.h"
#include "shell/fennavig.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using talmer::test::Actif;
using talmer::test::FenPrincTest;
using talmer::test::readFile;
using talmer::test::writeFile;

namespace {

// Opens the sample base and checks everything it brings: no message, the base named "ville",
// status "Prêt", the path shown, the bar at 0, and the current directory moved to the folder of
// the .par file. It also checks the navigation tree, the single sheet, a saved report, the
// registry, and which commands are on.
TEST_F(FenPrincTest, OpeningTheSampleBaseFillsTreeStatusSheetAndReport)
{
    const QString par = BaseEchantillon();
    ASSERT_FALSE(par.isEmpty());
    ASSERT_TRUE(fen->Ouverture().OuvreBase(par));

    EXPECT_TRUE(dialogues.messages.empty());
    ASSERT_NE(fen->Base(), nullptr);
    EXPECT_STREQ(fen->Base()->NomBase(), "ville");
    EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Prêt"));
    EXPECT_EQ(fen->Etat().TexteCheminBase(), par);
    EXPECT_EQ(fen->Etat().Progression()->value(), 0);
    // Opening moves the process's current directory beside the .par file.
    // WhateverFailsInAnotherFolderTheOpenBasesFolderStaysCurrent relies on this when it checks
    // where later output lands.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(par).absolutePath());

    QStandardItemModel *arbre = fen->FenNavig()->Modele();
    ASSERT_EQ(arbre->rowCount(), 1);
    QStandardItem *racine = arbre->item(0);
    EXPECT_EQ(racine->text(), par);
    // The root holds exactly four nodes, in the order of attendus, and the loop below checks each
    // by index.
    ASSERT_EQ(racine->rowCount(), 4);
    const QStringList attendus = {QStringLiteral("Texte"), QStringLiteral("Dictionnaire"),
                                  QStringLiteral("Cartes Sections"), QStringLiteral("Partitions")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(racine->child(i)->text(), attendus[i]);
        // Opening alone binds no window to any node; windows come only from later commands.
        EXPECT_EQ(TFenNavig::FenetreDuNoeud(racine->child(i)), nullptr);
    }
    // Only the images of the dictionary node (1) and the partitions node (2) are pinned; the two
    // other nodes' images are left unchecked.
    EXPECT_EQ(static_cast<NoeudNavig *>(racine->child(1))->Image(), 1);
    EXPECT_EQ(static_cast<NoeudNavig *>(racine->child(3))->Image(), 2);

    // One sheet tab, named "Feuille 1", after a first opening.
    ASSERT_EQ(fen->Zone().OngletsFeuilles()->count(), 1);
    EXPECT_EQ(fen->Zone().OngletsFeuilles()->tabText(0), QStringLiteral("Feuille 1"));

    // The current report is the one the fixture's RapportCourant() helper sees, it counts as
    // saved, and its model holds a single heading row.
    ASSERT_NE(fen->Rapports().Courant(), nullptr);
    EXPECT_EQ(RapportCourant(), fen->Rapports().Courant());
    EXPECT_TRUE(fen->Rapports().Courant()->EstSauve());
    ASSERT_EQ(fen->Rapports().Modele()->rowCount(), 1);
    EXPECT_EQ(fen->Rapports().Modele()->item(0)->text(), QStringLiteral("Elements du rapport"));

    // The registry lists exactly one base, and it is the very pointer the window holds, not a
    // second load of the same files.
    ASSERT_EQ(fen->Registre().Bases().size(), 1u);
    EXPECT_EQ(fen->Registre().Bases()[0], fen->Base());

    for (const char *nom : {"BtnVaVersFeuille", "BtnNvFeuille", "BtnAjouteRap", "BtnNouvRap", "BtnSauvRapport"})
        EXPECT_TRUE(Actif(*fen, nom)) << nom;
    // No analysis window exists yet: their commands stay off.
    for (const char *nom : {"BtnDocu", "BtnParag", "BtnSR", "BtnSelFormes", "BtnPart", "BtnPCLC"})
        EXPECT_FALSE(Actif(*fen, nom)) << nom;
}

// Maps each loader code to its message. Code 7, absent from the numbered list, gives the bare word
// with its trailing space, so an unknown code still yields a message rather than an empty string.
TEST(MessageErreurChargement, EachLoaderCodeHasItsText)
{
    const struct {
        int code;
        const char *texte;
    } cas[] = {
        {1, "Erreur de lecture du fichier de paramètres"},
        {2, "Erreur de lecture du dictionnaire numérisé"},
        {3, "Erreur de lecture du texte numérisé"},
        {4, "Erreur : Allocation mémoire impossible"},
        {7, "Erreur "},
    };
    for (const auto &c : cas)
        EXPECT_EQ(MessageErreurChargement(c.code), QString::fromUtf8(c.texte)) << c.code;
}

// Each failure copies the sample base minus one file, then checks the outcome. There is exactly
// one message, with the exclamation icon and the path of the .par file as its caption, and the
// window stays empty: no base, "BtnNvFeuille" off, empty tree, blank status, bar at 0.
TEST_F(FenPrincTest, EachLoadFailureShowsItsMessageCaptionedWithThePath)
{
    const QString par = BaseEchantillon();
    const fs::path dossier = fs::path(par.toStdString()).parent_path();
    const struct {
        const char *fichierRetire;
        const char *texte;
    } cas[] = {
        {"ville.par", "Erreur de lecture du fichier de paramètres"},
        {"ville.dic", "Erreur de lecture du dictionnaire numérisé"},
        {"ville.num", "Erreur de lecture du texte numérisé"},
    };
    for (const auto &c : cas) {
        // Each case on a whole copy of the base less one file.
        const fs::path copie = dir_.path() / (std::string("copie-") + c.fichierRetire);
        // A separate folder per case, so a file removed in one case is still present in the copy
        // the next case opens.
        fs::create_directories(copie);
        for (const char *f : {"ville.par", "ville.dic", "ville.num"})
            if (std::string(f) != c.fichierRetire)
                fs::copy_file(dossier / f, copie / f);
        // For the "ville.par" case this path names a file that was not copied; the caption still
        // shows it.
        const QString chemin = QString::fromStdString((copie / "ville.par").string());
        dialogues.messages.clear();
        EXPECT_FALSE(fen->Ouverture().OuvreBase(chemin));
        ASSERT_EQ(dialogues.messages.size(), 1u) << c.fichierRetire;
        EXPECT_EQ(dialogues.messages[0].texte, QString::fromUtf8(c.texte));
        EXPECT_EQ(dialogues.messages[0].titre, chemin);
        EXPECT_EQ(dialogues.messages[0].icone, IconeMessage::Exclamation);
        // These checks show a failed load leaves no half-open state behind: no base, no tree row,
        // no status text.
        EXPECT_EQ(fen->Base(), nullptr);
        EXPECT_FALSE(Actif(*fen, "BtnNvFeuille"));
        EXPECT_EQ(fen->FenNavig()->Modele()->rowCount(), 0);
        EXPECT_EQ(fen->Etat().TexteStatut(), QString());
        EXPECT_EQ(fen->Etat().Progression()->value(), 0);
    }
}

// A failed opening while a base is open must not touch that base. The test checks the same base
// and report pointers, the child window still alive, one tree row, and the old path in the status
// bar.
TEST_F(FenPrincTest, AFailedLoadLeavesTheOpenBaseAndItsWorkspaceIntact)
{
    const QString par = BaseEchantillon();
    ASSERT_TRUE(fen->Ouverture().OuvreBase(par));
    charg1 *base = fen->Base();
    Rapport *rapport = fen->Rapports().Courant();
    // The QPointer becomes null if the subwindow is destroyed, so isNull() below tells whether the
    // failed opening closed it.
    QPointer<QMdiSubWindow> fenetre = Enfant(QStringLiteral("A"));

    // The file does not exist, so the opening fails.
    EXPECT_FALSE(fen->Ouverture().OuvreBase(QString::fromStdString((dir_.path() / "absente.par").string())));
    EXPECT_EQ(fen->Base(), base);
    EXPECT_EQ(fen->Rapports().Courant(), rapport);
    EXPECT_FALSE(fenetre.isNull());
    EXPECT_EQ(fen->FenNavig()->Modele()->rowCount(), 1);
    EXPECT_EQ(fen->Etat().TexteCheminBase(), par);
    EXPECT_STREQ(base->NomBase(), "ville");
}

// Opening a second base closes the first. The test checks that fermetureBase is emitted with the
// old pointer and that its child windows and side pages are destroyed. The tree, registry and
// report then refer to the new base, and two sheet tabs remain.
TEST_F(FenPrincTest, OpeningAnotherBaseClosesEverythingOfTheOldOne)
{
    const QString par1 = BaseEchantillon("un");
    const QString par2 = BaseEchantillon("deux");
    ASSERT_TRUE(fen->Ouverture().OuvreBase(par1));
    QPointer<QMdiSubWindow> fenetre = Enfant(QStringLiteral("A"));
    auto *page = new QWidget;
    QPointer<QWidget> pageSuivie(page);
    fen->AjoutePageLaterale(page, QStringLiteral("Dictionnaire"));
    charg1 *fermee = nullptr;
    // The watch ends with the test's body: the fixture closes the base again when it tears down.
    QObject garde;
    // garde is the connection's context object: it is destroyed at the end of the body, which
    // disconnects the lambda before the fixture's teardown closes the base again and would
    // otherwise write into the dead local fermee.
    QObject::connect(fen.get(), &TFenPrinc::fermetureBase, &garde, [&](charg1 *b) { fermee = b; });
    // Kept only to compare with the signal's argument; after the second opening it must not be
    // dereferenced.
    charg1 *ancienne = fen->Base();

    ASSERT_TRUE(fen->Ouverture().OuvreBase(par2));
    EXPECT_EQ(fermee, ancienne);
    EXPECT_TRUE(fenetre.isNull());
    EXPECT_TRUE(pageSuivie.isNull());
    ASSERT_EQ(fen->FenNavig()->Modele()->rowCount(), 1);
    EXPECT_EQ(fen->FenNavig()->Modele()->item(0)->text(), par2);
    ASSERT_EQ(fen->Registre().Bases().size(), 1u);
    EXPECT_EQ(fen->Registre().Bases()[0], fen->Base());
    EXPECT_EQ(fen->Zone().OngletsFeuilles()->count(), 2);
    EXPECT_EQ(fen->Rapports().Courant()->Base(), fen->Base());
}

// An unsaved report makes the opening ask Oui/Non/Annuler under the caption "Talmer3". Annuler
// aborts and keeps the old report and base. Non opens the new base with an empty saved report and
// deletes the old report's temporary folder.
TEST_F(FenPrincTest, OpeningAnotherBaseAsksAboutAnUnsavedReport)
{
    const QString par1 = BaseEchantillon("un");
    const QString par2 = BaseEchantillon("deux");
    ASSERT_TRUE(fen->Ouverture().OuvreBase(par1));
    // Adding an element is what makes the report unsaved, so the question is asked.
    AjouteElementAuRapport();
    Rapport *rapport = fen->Rapports().Courant();
    // Taken before the second opening, because the report object may be gone afterwards while its
    // folder's path is still needed for the check.
    const QString temporaire = rapport->DossierTemporaire();

    // Cancel: nothing changes.
    dialogues.reponses = {ReponseMessage::Annuler};
    EXPECT_FALSE(fen->Ouverture().OuvreBase(par2));
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_EQ(dialogues.messages[0].texte, QStringLiteral("Le rapport a été modifié.\nVoulez-vous le sauvegarder ?"));
    EXPECT_EQ(dialogues.messages[0].titre, QStringLiteral("Talmer3"));
    EXPECT_EQ(dialogues.messages[0].boutons, BoutonsMessage::OuiNonAnnuler);
    EXPECT_EQ(fen->Rapports().Courant(), rapport);
    EXPECT_EQ(fen->Etat().TexteCheminBase(), par1);

    // No: the new base and a new report; the old report's files go.
    dialogues.reponses = {ReponseMessage::Non};
    EXPECT_TRUE(fen->Ouverture().OuvreBase(par2));
    EXPECT_EQ(fen->Etat().TexteCheminBase(), par2);
    EXPECT_TRUE(fen->Rapports().Courant()->EstSauve());
    EXPECT_EQ(fen->Rapports().Courant()->NbElements(), 0);
    EXPECT_FALSE(QDir(temporaire).exists());
}

// Runs OuvreLigneDeCommande once per case, each time on a fresh window from the same start
// directory. It then compares whether a base is open, the current directory and the number of
// delimiter dialogs with the table.
TEST_F(FenPrincTest, CommandLineCases)
{
    const QString par = BaseEchantillon("mon corpus");
    const QString dossier = QFileInfo(par).absolutePath();
    const QString depart = QDir::currentPath();

    struct Cas {
        const char *nom;
        QStringList arguments;
        bool base;          // a base is open afterwards
        QString dossier;    // current directory afterwards
        int delimiteurs;    // times the delimiter dialog was shown
    };
    // A text whose extension is in capitals is segmented, never opened as a base.
    writeFile(dir_.path() / "mon corpus" / "texte.PAR", readFile(talmer::test::CheminEchantillon()));
    // The .PAR file here is a text copied from the sample, not a base, so only the capitals
    // distinguish it from a parameter file.
    const QString texteMajuscules = dossier + QStringLiteral("/texte.PAR");
    // Relative to depart, which is where each case starts, so the relative case names the same
    // base as the one before it.
    const QString relatif = QDir(depart).relativeFilePath(par);

    // Per the table, an absent file leaves no base but the directory in that file's folder. A
    // quoted path opens nothing, and only the capitals case shows the delimiter dialog, once.
    const Cas cas[] = {
        {"aucun argument", {}, false, depart, 0},
        {"base .par, blanc dans le chemin", {par}, true, dossier, 0},
        {"chemin relatif", {relatif}, true, dossier, 0},
        {"fichier absent", {dossier + QStringLiteral("/absent.par")}, false, dossier, 0},
        {"chemin entre guillemets", {QLatin1Char('"') + par + QLatin1Char('"')}, false, depart, 0},
        {"extension en capitales", {texteMajuscules}, true, dossier, 1},
    };
    for (const Cas &c : cas) {
        QDir::setCurrent(depart);
        // reset() before make_unique destroys the old window first, so two main windows never
        // exist together and no base from the previous case carries over.
        fen.reset();
        fen = std::make_unique<TFenPrinc>();
        dialogues.dialoguesVus.clear();
        fen->Ouverture().OuvreLigneDeCommande(c.arguments);
        EXPECT_EQ(fen->Base() != nullptr, c.base) << c.nom;
        // The quoted case checks only the base and the dialog count; its directory is not
        // compared.
        if (QString::fromUtf8(c.nom) != QStringLiteral("chemin entre guillemets")) {
            EXPECT_EQ(QDir::currentPath(), c.dossier) << c.nom;
        }
        EXPECT_EQ(static_cast<int>(dialogues.dialoguesVus.size()), c.delimiteurs) << c.nom;
    }
    // The capitals case made the base texte.par of the text.
    EXPECT_EQ(fen->Etat().TexteCheminBase(), dossier + QStringLiteral("/texte.par"));
    // Restores the start directory, since the cases left it in the base's folder.
    QDir::setCurrent(depart);
}

// A child process segments a second text and dies at its first rename. The parameter file is then
// missing while the new files keep their temporary names. The command line must still open a base
// holding the second text.
TEST_F(FenPrincTest, CommandLineOpensABaseWhosePublicationWasKilled)
{
    // Base "corpus" from one text, then a run for another text killed before its first rename:
    // the parameter file is gone, the new files wait under their temporary names.
    writeFile("corpus.txt", "un deux trois.");
    ParametresSegm p;
    p.delimiteurs = ".";
    ASSERT_EQ(SegmPrinc("corpus.txt", p), ResultatSegm::Reussie);
    writeFile("corpus.txt", "quatre cinq.");
    const pid_t fils = fork();
    if (fils == 0) {
        // The rename hook is installed only in the child; _exit ends it with status 0 at the first
        // rename without running destructors or atexit handlers, so the fixture's state is not
        // torn down twice.
        talmer::fichiers::DefinitRenommage([](const char *, const char *) -> int { _exit(0); });
        SegmPrinc("corpus.txt", p);
        // Reached only if no rename happened; status 1 then fails the check below.
        _exit(1);
    }
    int etat = 0;
    ASSERT_EQ(waitpid(fils, &etat, 0), fils);
    // Status 0 proves the child died inside the rename hook, not after finishing.
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("corpus.par")));

    fen->Ouverture().OuvreLigneDeCommande({QDir::current().absoluteFilePath(QStringLiteral("corpus.par"))});
    ASSERT_NE(fen->Base(), nullptr);
    // "quatre cinq." gives 2 occurrences where "un deux trois." would give 3, so the opened base
    // is the second text's, which "quatre" and "trois" confirm.
    EXPECT_EQ(fen->Base()->Nbocc(), 2);
    EXPECT_GE(fen->Base()->LocFormDic("quatre", false), 0);
    EXPECT_LT(fen->Base()->LocFormDic("trois", false), 0);
}

TEST_F(FenPrincTest, SegmentingATextOpensTheBaseOfTheSameName)
{
    writeFile("corpus.txt", readFile(talmer::test::CheminEchantillon()));
    std::string delimiteursVus;
    // Records the delimiters the dialog offers and accepts it; the dynamic_cast to a reference
    // throws if another dialog is shown, which fails the test.
    dialogues.repondDialogue = [&](QDialog &d) {
        auto &delims = dynamic_cast<TFenChoixDelimForme &>(d);
        delimiteursVus = delims.Delimiteurs();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(fen->Ouverture().SegmenteTexte(QStringLiteral("corpus.txt")));
    // The dialog opens with DelimiteursDefaut filled in.
    EXPECT_EQ(delimiteursVus, std::string(DelimiteursDefaut));
    EXPECT_EQ(fen->Etat().TexteCheminBase(), QDir::current().absoluteFilePath(QStringLiteral("corpus.par")));
    EXPECT_STREQ(fen->Base()->NomBase(), "corpus");
    EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Prêt"));
}

// The text "dossier.avec.points/corpus" gives "dossier.avec.points/corpus.par": the dots of the
// folder are not read as the file's extension.
TEST_F(FenPrincTest, ATextWithoutExtensionStillOpensItsBase)
{
    fs::create_directories("dossier.avec.points");
    writeFile("dossier.avec.points/corpus", readFile(talmer::test::CheminEchantillon()));
    ASSERT_TRUE(fen->Ouverture().SegmenteTexte(QStringLiteral("dossier.avec.points/corpus")));
    EXPECT_TRUE(fen->Etat().TexteCheminBase().endsWith(QStringLiteral("dossier.avec.points/corpus.par")));
    EXPECT_TRUE(dialogues.messages.empty());
}

// Malformed keys are refused before the delimiter dialog. A single message points to atrace.txt,
// and neither a base nor faute.par is created.
TEST_F(FenPrincTest, BadKeysNeverReachTheDelimiterDialog)
{
    writeFile("faute.txt", "<auteur=Victor Hugo> Le texte.\r\n");
    EXPECT_FALSE(fen->Ouverture().SegmenteTexte(QStringLiteral("faute.txt")));
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_EQ(dialogues.messages[0].texte, QStringLiteral("Problème dans les clefs.\nConsultez atrace.txt"));
    EXPECT_TRUE(dialogues.dialoguesVus.empty());
    EXPECT_EQ(fen->Base(), nullptr);
    EXPECT_FALSE(fs::exists("faute.par"));
}

TEST_F(FenPrincTest, CancellingTheDelimiterDialogSegmentsNothing)
{
    writeFile("corpus.txt", readFile(talmer::test::CheminEchantillon()));
    // Rejecting the dialog must leave no .par file and a blank status.
    dialogues.repondDialogue = [](QDialog &) { return int(QDialog::Rejected); };
    EXPECT_FALSE(fen->Ouverture().SegmenteTexte(QStringLiteral("corpus.txt")));
    EXPECT_FALSE(fs::exists("corpus.par"));
    EXPECT_EQ(fen->Etat().TexteStatut(), QString());
}

// A UTF-8 text triggers a question offering a Windows-1252 copy. Annuler writes nothing. Oui
// segments the copy, counts the one character it lacks and leaves the user's file unchanged. Non
// segments the original bytes.
TEST_F(FenPrincTest, AUtf8TextIsConvertedIntoANewFileWhenTheUserSaysSo)
{
    // "très" and a character Windows-1252 lacks (Ŝ).
    const std::string texte = "<titre=un>\r\nUn texte tr\xC3\xA8s court \xC5\x9C.\r\n";
    writeFile("corpus.txt", texte);

    // Cancel: nothing is written, nothing opened.
    dialogues.reponses = {ReponseMessage::Annuler};
    // Cancel: the question names UTF-8 and the proposed file in quotes with non-breaking spaces;
    // no dialog, no copy and no trace file follow.
    EXPECT_FALSE(fen->Ouverture().SegmenteTexte(QStringLiteral("corpus.txt")));
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_TRUE(dialogues.messages[0].texte.contains(QStringLiteral("UTF-8")));
    EXPECT_TRUE(dialogues.messages[0].texte.contains(QStringLiteral("«\u00A0corpus_cp1252.txt\u00A0»")));
    EXPECT_EQ(dialogues.messages[0].boutons, BoutonsMessage::OuiNonAnnuler);
    EXPECT_TRUE(dialogues.dialoguesVus.empty());
    EXPECT_FALSE(fs::exists("corpus_cp1252.txt"));
    EXPECT_FALSE(fs::exists("atrace.txt"));

    // Yes: the converted copy is segmented, the missing character counted, the user's text kept.
    dialogues.messages.clear();
    dialogues.reponses = {ReponseMessage::Oui};
    ASSERT_TRUE(fen->Ouverture().SegmenteTexte(QStringLiteral("corpus.txt")));
    EXPECT_EQ(readFile("corpus.txt"), texte);
    // In the copy, è becomes its single Windows-1252 byte and the unmappable character becomes
    // '?'; the second message reports that 1 character.
    EXPECT_EQ(readFile("corpus_cp1252.txt"), "<titre=un>\r\nUn texte tr\xE8s court ?.\r\n");
    ASSERT_EQ(dialogues.messages.size(), 2u);
    EXPECT_TRUE(dialogues.messages[1].texte.contains(QStringLiteral("1 caractère(s)")));
    EXPECT_STREQ(fen->Base()->NomBase(), "corpus_cp1252");
    EXPECT_GE(fen->Base()->LocFormDic("tr\xE8s", true), 0);

    // No: the text is segmented as it is.
    dialogues.messages.clear();
    dialogues.reponses = {ReponseMessage::Non};
    // Non: the base is named after the original file and holds the UTF-8 bytes; the only message
    // is the question.
    ASSERT_TRUE(fen->Ouverture().SegmenteTexte(QStringLiteral("corpus.txt")));
    EXPECT_STREQ(fen->Base()->NomBase(), "corpus");
    EXPECT_GE(fen->Base()->LocFormDic("tr\xC3\xA8s", true), 0);
    EXPECT_EQ(dialogues.messages.size(), 1u);
}

// Five texts with no form are refused with the same message while the open base stays. Four are
// refused before the delimiter dialog. Punctuation alone is refused only after the delimiters are
// known: the dialog shows once and the key checker's atrace.txt appears.
TEST_F(FenPrincTest, ATextWithoutAnyFormIsRefusedAndTheOpenBaseStays)
{
    const QString par = BaseEchantillon();
    ASSERT_TRUE(fen->Ouverture().OuvreBase(par));
    charg1 *base = fen->Base();
    struct Cas {
        std::string texte;
        bool delimiteursDemandes; // refused only once the delimiters are known
    };
    const Cas cas[] = {
        {"", false},
        {" \t\r\n \r\n", false},
        {std::string("\0\0\0\0", 4), false},
        {"<titre=un>\r\n<titre=deux>\r\n", false},
        {". , ; ! ?\r\n", true},
    };
    for (const Cas &c : cas) {
        dialogues.messages.clear();
        dialogues.dialoguesVus.clear();
        // The folder is recreated and removed per case, so an atrace.txt left by one case does not
        // count for the next.
        const fs::path vide = dir_.path() / "vide";
        fs::create_directories(vide);
        writeFile(vide / "vide.txt", c.texte);
        EXPECT_FALSE(fen->Ouverture().SegmenteTexte(QString::fromStdString((vide / "vide.txt").string()))) << c.texte;
        ASSERT_EQ(dialogues.messages.size(), 1u) << c.texte;
        EXPECT_EQ(dialogues.messages[0].texte,
                  QStringLiteral("Le texte «\u00A0vide.txt\u00A0» ne contient aucune forme : il n'y a rien à segmenter."));
        EXPECT_EQ(dialogues.dialoguesVus.size(), c.delimiteursDemandes ? 1u : 0u) << c.texte;
        // Nothing written (the key checker's trace only once it has run).
        EXPECT_FALSE(fs::exists(vide / "vide.par"));
        EXPECT_FALSE(fs::exists(vide / "vide.dic"));
        // The trace file exists exactly when the delimiter dialog was shown, that is, when the key
        // checker ran.
        EXPECT_EQ(fs::exists(vide / "atrace.txt"), c.delimiteursDemandes) << c.texte;
        EXPECT_EQ(fen->Base(), base);
        EXPECT_EQ(fen->Etat().TexteCheminBase(), par);
        fs::remove_all(vide);
    }
}

// Each attempt works in folder B and fails or is cancelled. Afterwards the current directory must
// still be A and the status path the open base's. Output of the open base must then land in A, and
// with no base open a failure returns to the start folder.
TEST_F(FenPrincTest, WhateverFailsInAnotherFolderTheOpenBasesFolderStaysCurrent)
{
    // The open base lies in A; every attempt below changes to B, then fails or is cancelled.
    const QString par = BaseEchantillon("dossier A");
    const QString dossierA = QFileInfo(par).absolutePath();
    ASSERT_TRUE(fen->Ouverture().OuvreBase(par));
    const fs::path b = dir_.path() / "autre dossier";
    fs::create_directories(b);
    const std::string echantillon = readFile(talmer::test::CheminEchantillon());
    auto dansB = [&](const char *nom) { return QString::fromStdString((b / nom).string()); };
    auto segmenteB = [&](const char *nom, const std::string &texte) {
        writeFile(b / nom, texte);
        return fen->Ouverture().SegmenteTexte(dansB(nom));
    };

    const struct {
        const char *nom;
        std::function<bool()> essai;
    } cas[] = {
        {"dictionary missing",
         [&] {
             // Only the .par and .num files are copied, so this base in B lacks its dictionary.
             for (const char *f : {"ville.par", "ville.num"})
                 fs::copy_file(fs::path(dossierA.toStdString()) / f, b / f, fs::copy_options::overwrite_existing);
             return fen->Ouverture().OuvreBase(dansB("ville.par"));
         }},
        {"parameter file missing", [&] { return fen->Ouverture().OuvreBase(dansB("absent.par")); }},
        {"keys refused", [&] { return segmenteB("faute.txt", "<auteur=Victor Hugo> Le texte.\r\n"); }},
        {"delimiters cancelled",
         [&] {
             dialogues.repondDialogue = [](QDialog &) { return int(QDialog::Rejected); };
             const bool ouvert = segmenteB("corpus.txt", echantillon);
             // Reset so that the later "unsaved report kept" case, which also segments corpus.txt,
             // is not rejected at the dialog.
             dialogues.repondDialogue = nullptr;
             return ouvert;
         }},
        {"UTF-8 conversion cancelled",
         [&] {
             dialogues.reponses = {ReponseMessage::Annuler};
             return segmenteB("utf8.txt", "<titre=un>\r\nUn texte tr\xC3\xA8s court.\r\n");
         }},
        {"no form", [&] { return segmenteB("vide.txt", ". , ;\r\n"); }},
        {"unsaved report kept",
         [&] {
             // Makes the report unsaved so the question comes first; Annuler stops before any
             // segmenting.
             AjouteElementAuRapport();
             dialogues.reponses = {ReponseMessage::Annuler};
             return segmenteB("corpus.txt", echantillon);
         }},
        {"command line, file absent",
         [&] {
             // Its outcome is not returned, so the lambda returns false to satisfy the shared
             // check; only the folder and path checks matter here.
             fen->Ouverture().OuvreLigneDeCommande({dansB("absent.par")});
             return false;
         }},
    };
    for (const auto &c : cas) {
        dialogues.messages.clear();
        EXPECT_FALSE(c.essai()) << c.nom;
        EXPECT_EQ(QDir::currentPath(), dossierA) << c.nom;
        EXPECT_EQ(fen->Etat().TexteCheminBase(), par) << c.nom;
    }

    // What the open base writes next lands beside it.
    ParametresSegmentsRepetes p;
    // The segments file is written relative to the current directory, so finding it in A and not
    // in B proves A stayed current.
    ASSERT_NE(fen->Ouverture().CalculeSegments(p), nullptr);
    EXPECT_TRUE(fs::exists(fs::path(dossierA.toStdString()) / "ville.loc.sr"));
    EXPECT_FALSE(fs::exists(b / "ville.loc.sr"));

    // With no base open, a failed opening goes back to where it started.
    fen.reset();
    fen = std::make_unique<TFenPrinc>();
    const QString depart = QString::fromStdString(dir_.path().string());
    QDir::setCurrent(depart);
    EXPECT_FALSE(fen->Ouverture().OuvreBase(dansB("absent.par")));
    EXPECT_EQ(QDir::currentPath(), depart);
}

TEST(TFenChoixDelimForme, TheDialogIsWideEnoughForItsTitle)
{
    // Every dialog is widened to its title when it is shown.
    talmer::InstalleLargeurDialogues();
    TFenChoixDelimForme dialogue;
    dialogue.show();
    // The title is measured in the bold application font, and the dialog must exceed that by at
    // least 100 pixels.
    QFont police = QApplication::font();
    police.setBold(true);
    EXPECT_GE(dialogue.width(), QFontMetrics(police).horizontalAdvance(dialogue.windowTitle()) + 100);
}

TEST_F(FenPrincTest, TheDelimiterDialogsHelpThatNoBrowserCanOpenGivesThePagesPath)
{
    // With documentsOuverts false, opening the help document fails, as when no browser starts.
    dialogues.documentsOuverts = false;
    TFenChoixDelimForme dialogue;
    auto *aide = dialogue.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Help);
    ASSERT_NE(aide, nullptr);
    aide->click();
    ASSERT_EQ(dialogues.documents.size(), 1u);
    ASSERT_EQ(dialogues.messages.size(), 1u);
    // Exactly one document was requested, and the message ends with that document's path so the
    // user can open it by hand.
    EXPECT_EQ(dialogues.messages[0].texte, QStringLiteral("Impossible d'ouvrir l'aide : aucun navigateur n'a pu être lancé.\n"
                                                          "Ouvrez vous-même le fichier :\n") + dialogues.documents[0]);
}

// A missing text gives one message containing "ne peut pas être lu", and the call returns false
// instead of aborting.
TEST_F(FenPrincTest, AnUnreadableTextIsReportedAndTheProgramGoesOn)
{
    EXPECT_FALSE(fen->Ouverture().SegmenteTexte(QString::fromStdString((dir_.path() / "absent.txt").string())));
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_TRUE(dialogues.messages[0].texte.contains(QStringLiteral("ne peut pas être lu")));
}

TEST_F(FenPrincTest, ReservedNamesAndWhatIsNotAFileAreRefusedBeforeAnythingIsWritten)
{
    writeFile("atrace.txt", "Mon texte.");
    // Reading a FIFO waits for a writer, so this case would hang if the text were read before its
    // kind was checked.
    ASSERT_EQ(mkfifo("tube.txt", 0600), 0);
    fs::create_directory("dossier.txt");
    const QString ici = QDir::currentPath() + QStringLiteral("/");
    struct Cas {
        const char *nom;
        QString chemin;
        bool ligneDeCommande;
        EtatTexte etat;
    };
    // The trace file is refused as reserved whether chosen or given on the command line; the FIFO
    // and the folder are refused as not regular files.
    const Cas cas[] = {
        {"the trace file, chosen", ici + QStringLiteral("atrace.txt"), false, EtatTexte::NomReserve},
        {"the trace file, on the command line", ici + QStringLiteral("atrace.txt"), true, EtatTexte::NomReserve},
        {"a FIFO, on the command line", ici + QStringLiteral("tube.txt"), true, EtatTexte::NonRegulier},
        {"a folder, chosen", ici + QStringLiteral("dossier.txt"), false, EtatTexte::NonRegulier},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        dialogues.messages.clear();
        dialogues.dialoguesVus.clear();
        if (c.ligneDeCommande)
            fen->Ouverture().OuvreLigneDeCommande({c.chemin});
        else
            EXPECT_FALSE(fen->Ouverture().SegmenteTexte(c.chemin));
        ASSERT_EQ(dialogues.messages.size(), 1u);
        EXPECT_EQ(dialogues.messages[0].texte, QString::fromUtf8(MessageTexte(c.etat)));
        EXPECT_TRUE(dialogues.dialoguesVus.empty());
        EXPECT_EQ(fen->Base(), nullptr);
        // The user's file named atrace.txt keeps its content: no case writes a trace over it.
        EXPECT_EQ(readFile("atrace.txt"), "Mon texte.");
    }
}

} // namespace
