// A base whose folder and name hold accents, spaces and an apostrophe, taken through every window
// that writes its name: the name reads as the user wrote it on screen, takes the page's code page
// in the pages and in "coran.don", and keeps the user's characters in the names of files and of
// the report folder.
#include "engine/charg1.h"
#include "services/rapport.h"
#include "shell/barre_etat.h"
#include "shell/fennavig.h"
#include "shell/fenprinc.h"
#include "shell/page_rapport.h"
#include "shell/zone_fenetres.h"
#include "windows/afc/fengrapheafc.h"
#include "windows/afc/fenparamafc.h"
#include "windows/concordance/fenconcor.h"
#include "windows/fenprinc_echantillon.h"
#include "windows/partitions/fenstatpart.h"
#include "windows/partitions/ouverture.h"
#include "windows/sections/fencarteparag.h"
#include "windows/sections/fenchoixdelim.h"
#include "windows/segments/fenprepsr.h"
#include "windows/segments/frmsr.h"
#include "windows/specificites/fenspecgrp.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

using namespace talmer;
using talmer::test::readFile;

namespace {

namespace fs = std::filesystem;

const char *const Dossier = "dossier \xC3\xA9t\xC3\xA9";                  // "dossier été", UTF-8 on disk
const char *const NomBase = "mon corpus \xC3\xA0 l'\xC3\xA9t\xC3\xA9";    // "mon corpus à l'été"
const char *const NomBase1252 = "mon corpus \xE0 l'\xE9t\xE9";            // the same in Windows-1252

class NomsDeFichiers : public talmer::test::FenPrincEchantillon {
protected:
    void SetUp() override
    {
        Prepare(false);
        par_ = talmer::test::FabriqueBaseEchantillon(dir_.path() / Dossier, NomBase);
        ASSERT_FALSE(par_.empty());
        ASSERT_TRUE(fen->Ouverture().OuvreBase(QString::fromStdString(par_)));
        base = fen->Base();
        ASSERT_NE(base, nullptr);
        ASSERT_STREQ(base->NomBase(), NomBase);
    }
    void TearDown() override
    {
        TFenParamAFC::FixeProgramme({});
        FenPrincEchantillon::TearDown();
    }

    template <class Fenetre> Fenetre *Active() const
    {
        QMdiSubWindow *s = fen->Zone().Mdi()->activeSubWindow();
        return s ? qobject_cast<Fenetre *>(s->widget()) : nullptr;
    }
    // The file name of the item the last step added.
    QString DernierElement() const
    {
        const QStringList fichiers = fen->Rapports().Courant()->FichiersElements();
        return fichiers.isEmpty() ? QString() : fichiers.back();
    }

    std::string par_;
};

TEST_F(NomsDeFichiers, TheNameCrossesIntoEveryCaptionPageFileAndFolderAsWhatItIs)
{
    Rapport *rapport = fen->Rapports().Courant();
    ASSERT_NE(rapport, nullptr);
    const QString nom = QString::fromUtf8(NomBase);
    std::map<std::string, QString> pages; // window -> the item's page in the report folder

    // The path on screen: the status bar and the root of the navigation tree.
    const QString chemin = QString::fromUtf8(par_.c_str());
    EXPECT_TRUE(chemin.endsWith(QString::fromUtf8("/dossier été/mon corpus à l'été.par"))) << par_;
    EXPECT_EQ(fen->Etat().TexteCheminBase(), chemin);
    ASSERT_NE(fen->FenNavig()->NoeudBase(), nullptr);
    EXPECT_EQ(fen->FenNavig()->NoeudBase()->text(), chemin);

    // The correspondence analysis of "auteur": its title, then "coran.don" beside the base.
    TFenParamAFC::FixeProgramme(QStringLiteral(TALMER_BIN_DIR "/ta3afc"));
    const std::int32_t auteur = base->Nbform() + base->Nbartponct();
    InfoPartition *entree = OuvrePartition(*fen, *base, auteur);
    ASSERT_NE(entree, nullptr);
    TFenStatPart *statistiques = FenetreStatistiques(*fen, *entree);
    ASSERT_NE(statistiques, nullptr);
    QString titre;
    dialogues.repondDialogue = [&titre](QDialog &d) {
        auto &afc = dynamic_cast<TFenParamAFC &>(d);
        titre = afc.EdTitre()->text();
        afc.BitBtn1Click();
        return afc.result();
    };
    statistiques->BtnAFC()->click();
    ASSERT_TRUE(dialogues.messages.empty()) << dialogues.messages[0].texte.toStdString();
    EXPECT_EQ(titre.toStdString(), std::string(NomBase) + " : auteur");
    const std::string coran = readFile(dir_.path() / Dossier / "coran.don");
    EXPECT_EQ(coran.substr(0, coran.find('\n') + 1), std::string(NomBase1252) + " : auteur\r\n");

    auto *plan = Active<TFenGrapheAFC>();
    ASSERT_NE(plan, nullptr);
    plan->AjouteAuRapport();
    EXPECT_TRUE(
        rapport->TitresElements().back().contains(QStringLiteral("<TD>Corpus : ") + nom + QStringLiteral("</TD>")));
    pages["plan factoriel"] = DernierElement().chopped(4) + QStringLiteral(".html");

    // A concordance of "la".
    fen->Action("BtnDocu")->trigger();
    auto *concordance = Active<TFenConcor>();
    ASSERT_NE(concordance, nullptr);
    concordance->EdForme->setText(QStringLiteral("la"));
    QTest::keyClick(concordance->EdForme, Qt::Key_Return);
    concordance->AjouteAuRapport();
    pages["concordance"] = DernierElement() + QStringLiteral(".html");

    // The section map: its picture, named after the base, and a section's page.
    dialogues.repondDialogue = [](QDialog &d) {
        auto &choix = dynamic_cast<TFenChoixDelim &>(d);
        for (int i = 0; i < choix.ListDelims()->count(); ++i)
            choix.ListDelims()->item(i)->setSelected(choix.ListDelims()->item(i)->text() == QStringLiteral("."));
        choix.BtnValideClick();
        return choix.result();
    };
    fen->Action("BtnParag")->trigger();
    auto *carte = Active<TFenCarteParag>();
    ASSERT_NE(carte, nullptr);
    carte->AjouteAuRapport();
    const QString imageCarte = DernierElement();
    EXPECT_TRUE(imageCarte.startsWith(nom + QStringLiteral("_img-section-"))) << imageCarte.toStdString();
    pages["carte"] = imageCarte.chopped(4) + QStringLiteral(".html");
    carte->BtnSecSuivClick();
    carte->BtnAjouteRapClick();
    const QString pageSection = DernierElement();
    EXPECT_TRUE(pageSection.startsWith(nom + QStringLiteral("_section-"))) << pageSection.toStdString();

    // The repeated segments' list.
    dialogues.repondDialogue = [](QDialog &d) {
        if (auto *prep = qobject_cast<TFenPrepSR *>(&d))
            prep->EditSR()->setValue(2);
        return int(QDialog::Accepted);
    };
    fen->Action("BtnSR")->trigger();
    TfrmSR *segments = nullptr;
    for (QWidget *page : fen->ListesGauche()->Pages())
        if (auto *l = qobject_cast<TfrmSR *>(page))
            segments = l;
    ASSERT_NE(segments, nullptr);
    segments->SpdBtnRap()->click();
    pages["segments"] = DernierElement() + QStringLiteral(".html");

    // A specificity list.
    TFenSpecGrp specificites(nullptr, base, {{0, 3, 2, 5}});
    specificites.FixeLibelles(QStringLiteral("Sections : "), QStringLiteral("1, "));
    specificites.AjouteAuRapport();
    pages["sp\xC3\xA9" "cificit\xC3\xA9s"] = DernierElement() + QStringLiteral(".html");
    ASSERT_TRUE(dialogues.messages.empty()) << dialogues.messages[0].texte.toStdString();

    // "Enregistrer": the folder bears the user's own characters, once.
    const fs::path destination = dir_.path() / "rapports";
    QString erreur;
    ASSERT_TRUE(rapport->Genere(QString::fromStdString(destination.string()), &erreur)) << erreur.toStdString();
    std::vector<std::string> dossiers;
    for (const auto &e : fs::directory_iterator(destination))
        dossiers.push_back(e.path().filename().string());
    ASSERT_EQ(dossiers.size(), 1u);
    EXPECT_EQ(dossiers[0].substr(0, std::string(NomBase).size() + 1), std::string(NomBase) + "_");
    EXPECT_EQ(dossiers[0].size(), std::string(NomBase).size() + 16);
    const fs::path r = destination / dossiers[0];
    EXPECT_TRUE(fs::exists(r / "contenu" / imageCarte.toStdString()));
    EXPECT_TRUE(fs::exists(r / "contenu" / (pageSection.toStdString() + ".html")));

    // Every page says "Corpus : " and the name in Windows-1252, the display code page, which the
    // pages of the windows declare (a picture's page declares none).
    for (const auto &[fenetre, page] : pages) {
        const std::string octets = readFile(r / "contenu" / page.toStdString());
        if (!page.startsWith(QStringLiteral("img-afc-")) && !page.startsWith(nom)) {
            EXPECT_NE(octets.find("charset=windows-1252"), std::string::npos) << fenetre;
        }
        const std::size_t corpus = octets.find("Corpus :");
        ASSERT_NE(corpus, std::string::npos) << fenetre;
        const std::size_t nomPage = octets.find_first_not_of(' ', corpus + 8);
        EXPECT_EQ(octets.substr(nomPage, std::strlen(NomBase1252) + 2), std::string(NomBase1252) + "</")
            << fenetre << ": " << octets.substr(corpus, 60);
    }

    // The index's links, and the pictures' from their pages, name files that are there.
    const std::string index = readFile(r / "index.htm");
    std::vector<std::string> liens;
    for (std::size_t p = index.find("href=\""); p != std::string::npos; p = index.find("href=\"", p + 1))
        liens.push_back(index.substr(p + 6, index.find('"', p + 6) - p - 6));
    EXPECT_EQ(liens.size(), 6u);
    for (const std::string &lien : liens) {
        const QString fichier = QUrl::fromPercentEncoding(QByteArray::fromStdString(lien));
        EXPECT_TRUE(fs::exists(r / fichier.toStdString())) << lien;
    }
    const std::string pageImage = readFile(r / "contenu" / pages["carte"].toStdString());
    const std::size_t src = pageImage.find("<img src=\"");
    ASSERT_NE(src, std::string::npos);
    const std::string lienImage = pageImage.substr(src + 10, pageImage.find('"', src + 10) - src - 10);
    EXPECT_EQ(QUrl::fromPercentEncoding(QByteArray::fromStdString(lienImage)), imageCarte);
}

} // namespace
