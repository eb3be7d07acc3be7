// A base segmented anew over the open one and loaded, stopped at every instant: a request read
// while "Annuler" shows stops the work (the load, once the new base is published), one read once
// the button is gone is dropped, and the open base is never one whose files were replaced.
#include "shell/fenprinc_fixture.h"

#include "support/instants_test.h"

#include "engine/charg1.h"
#include "engine/fichiers.h"
#include "shell/barre_etat.h"
#include "shell/fenchoixdelimforme.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using talmer::test::Actif;
using talmer::test::FenPrincTest;

namespace {

// The number of forms of the base whose parameter file is given, read from its files now.
std::int32_t FormesSurLeDisque(const QString &par)
{
    charg1 base;
    if (base.ChargeBase(QFile::encodeName(par).constData()) != ChargeReussie)
        return -1;
    return base.Nbform();
}

class ArretSegmentation : public FenPrincTest {
protected:
    void SetUp() override
    {
        FenPrincTest::SetUp();
        NouvelleFenetre();
        // The new segmentation cuts at the punctuation only (not at apostrophes and hyphens).
        dialogues.repondDialogue = [](QDialog &d) {
            dynamic_cast<TFenChoixDelimForme &>(d).EdDelims()->setText(QStringLiteral(",;:!?."));
            return int(QDialog::Accepted);
        };
    }

    // A new main window now and then: each base opened adds a sheet to it, which makes the next
    // open longer.
    void NouvelleFenetre()
    {
        if (fen && annuler && fen->Zone().OngletsFeuilles()->count() < 12)
            return;
        if (fen && fen->Rapports().Courant())
            fen->Rapports().Courant()->Abandonne();
        fen.reset();
        fen = std::make_unique<TFenPrinc>();
        fen->show();
        annuler = fen->findChild<QToolButton *>(QStringLiteral("BtnInterrompre"));
        ASSERT_NE(annuler, nullptr);
    }

    // The earlier base, made with the usual delimiters, open in a new main window.
    void OuvreAncienne()
    {
        NouvelleFenetre();
        par = BaseEchantillon();
        ASSERT_FALSE(par.isEmpty());
        ASSERT_TRUE(fen->Ouverture().OuvreBase(par));
        ancienne = fen->Base();
        dialogues.messages.clear();
        fen->Etat().EffaceInterruption();
    }

    // Escape, or a click on "Annuler", waiting in the queue.
    void Geste(bool clic) { talmer::test::DemandeArret(fen.get(), annuler, clic); }

    QString Texte() const { return QFileInfo(par).absolutePath() + QStringLiteral("/ville.txt"); }

    QToolButton *annuler = nullptr;
    QString par;
    charg1 *ancienne = nullptr;
};

TEST_F(ArretSegmentation, WhereverTheRequestComesTheOpenBaseMatchesItsFiles)
{
    // A whole run: the new base differs from the earlier one, and the instants are counted.
    OuvreAncienne();
    const std::int32_t formesAvant = ancienne->Nbform();
    int passes = 0;
    std::int32_t formesApres = 0;
    {
        talmer::test::Instants compte(annuler, 0, [] {});
        ASSERT_TRUE(fen->Ouverture().SegmenteTexte(Texte()));
        passes = compte.Passes();
        ASSERT_NE(fen->Base(), nullptr);
        formesApres = fen->Base()->Nbform();
    }
    ASSERT_NE(formesApres, formesAvant);
    ASSERT_GE(passes, 100);

    enum { Gardee, Fermee, Chargee };
    int vus[3] = {0, 0, 0};
    bool fermeeVue = false;
    for (int k = 1; k <= passes + 1; ++k) {
        // The earlier base is still open after a stop that kept it: it is used again as it is.
        if (fen->Base() == nullptr || fen->Base() != ancienne)
            OuvreAncienne();
        dialogues.messages.clear();
        const bool clic = k % 2 == 0;
        SCOPED_TRACE("pass " + std::to_string(k) + (clic ? ", a click on Annuler" : ", Escape"));
        talmer::test::Instants instants(annuler, k, [&] { Geste(clic); });
        const bool ouverte = fen->Ouverture().SegmenteTexte(Texte());
        talmer::test::TraiteEvenements();
        EXPECT_FALSE(annuler->isVisible());

        // Whatever happened, an open base is the one its files make.
        if (fen->Base() != nullptr) {
            EXPECT_EQ(fen->Etat().TexteCheminBase(), par);
            EXPECT_EQ(FormesSurLeDisque(par), fen->Base()->Nbform());
        }
        if (!instants.LuBoutonVisible()) {
            // Read once the button was gone, or never during the work: the new base opens.
            EXPECT_TRUE(ouverte);
            ASSERT_NE(fen->Base(), nullptr);
            EXPECT_EQ(fen->Base()->Nbform(), formesApres);
            EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Prêt"));
            EXPECT_TRUE(dialogues.messages.empty());
            ++vus[Chargee];
            continue;
        }
        EXPECT_FALSE(ouverte);
        EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul interrompu"));
        if (fen->Base() != nullptr) {
            // Stopped before the new base was published: the earlier one stays, with its files.
            EXPECT_EQ(fen->Base(), ancienne);
            EXPECT_EQ(fen->Base()->Nbform(), formesAvant);
            EXPECT_TRUE(dialogues.messages.empty());
            // Once a request has come too late for that, every later one does.
            EXPECT_FALSE(fermeeVue);
            ++vus[Gardee];
            continue;
        }
        // Stopped once the new base was published: its load stops, and the earlier base, whose
        // files are gone, is closed, the user told why.
        fermeeVue = true;
        ++vus[Fermee];
        EXPECT_EQ(FormesSurLeDisque(par), formesApres);
        EXPECT_EQ(fen->Etat().TexteCheminBase(), QString());
        EXPECT_FALSE(Actif(*fen, "BtnNvFeuille"));
        EXPECT_FALSE(Actif(*fen, "BtnAjouteRap"));
        ASSERT_EQ(dialogues.messages.size(), 1u);
        EXPECT_EQ(dialogues.messages[0].texte,
                  QStringLiteral("Le chargement de la nouvelle base a été interrompu. La base ouverte, "
                                 "«\u00A0ville.par\u00A0», a été fermée : la nouvelle segmentation a remplacé ses "
                                 "fichiers. Ouvrez «\u00A0ville.par\u00A0» pour charger la nouvelle base."));
        EXPECT_EQ(dialogues.messages[0].titre, par);
    }
    // Every kind of instant was met: during the segmentation, during the load, and after.
    EXPECT_GT(vus[Gardee], 0);
    EXPECT_GT(vus[Fermee], 0);
    EXPECT_GT(vus[Chargee], 0);
}

TEST_F(ArretSegmentation, AStoppedLoadOfAnotherBaseLeavesTheOpenOneAsItWas)
{
    OuvreAncienne();
    // Another text of the folder: the files of the open base are not touched.
    const QString autre = QFileInfo(par).absolutePath() + QStringLiteral("/autre.txt");
    talmer::test::writeFile(autre.toStdString(), talmer::test::readFile(Texte().toStdString()));
    int passes = 0;
    {
        talmer::test::Instants compte(annuler, 0, [] {});
        ASSERT_TRUE(fen->Ouverture().SegmenteTexte(autre));
        passes = compte.Passes();
    }
    // A request at the load's first steps, once the new base is in place.
    for (int k = passes / 2; k <= passes; k += std::max(1, passes / 10)) {
        OuvreAncienne();
        talmer::test::Instants instants(annuler, k, [&] { Geste(false); });
        fen->Ouverture().SegmenteTexte(autre);
        talmer::test::TraiteEvenements();
        if (!instants.LuBoutonVisible())
            continue;
        EXPECT_EQ(fen->Base(), ancienne) << k;
        EXPECT_EQ(fen->Etat().TexteCheminBase(), par) << k;
        EXPECT_TRUE(dialogues.messages.empty()) << k;
        EXPECT_EQ(FormesSurLeDisque(par), ancienne->Nbform()) << k;
    }
}

TEST_F(ArretSegmentation, AFailedLoadOverTheOpenBasesFilesClosesIt)
{
    OuvreAncienne();
    const QString num = QFileInfo(par).absolutePath() + QStringLiteral("/ville.num");
    // The load of the new base fails: its numeric text is cut short once published, as a disk
    // that fails would leave it.
    talmer::fichiers::DefinitRenommage([&](const char *de, const char *vers) {
        const int r = std::rename(de, vers);
        if (r == 0 && std::string(vers).ends_with("ville.par"))
            fs::resize_file(num.toStdString(), 3);
        return r;
    });
    EXPECT_FALSE(fen->Ouverture().SegmenteTexte(Texte()));
    talmer::fichiers::DefinitRenommage({});
    EXPECT_EQ(fen->Base(), nullptr);
    EXPECT_EQ(fen->Etat().TexteCheminBase(), QString());
    ASSERT_EQ(dialogues.messages.size(), 1u);
    const QString texte = dialogues.messages[0].texte;
    EXPECT_TRUE(texte.startsWith(QStringLiteral("Erreur de lecture"))) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(QStringLiteral("\nLa base ouverte, «\u00A0ville.par\u00A0», a été fermée : la nouvelle "
                                              "segmentation a remplacé ses fichiers.")))
        << texte.toStdString();
}

} // namespace
