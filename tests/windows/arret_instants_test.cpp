// "Sp. Tot", the table page written into the report and the correspondence analysis (its
// exchange file, then the program that reads it), with the user's request at every instant
// of the work (each time it lets the windows repaint, a step or a watch): read while "Annuler"
// shows, it stops the work and the earlier result stays, with nothing of the new one left; read
// once the button is gone (while the new table fills, say), it is dropped and the result is kept.
#include "fenprinc_echantillon.h"

#include "support/instants_test.h"

#include "engine/charg1.h"
#include "engine/partition.h"
#include "services/corpus_registry.h"
#include "services/rapport.h"
#include "shell/barre_etat.h"
#include "shell/zone_fenetres.h"
#include "windows/afc/fenparamafc.h"
#include "windows/partitions/fenstatpart.h"
#include "windows/partitions/ouverture.h"
#include "windows/specificites/installation_specificites.h"
#include "windows/specificites/pagetfg.h"

#include <QDir>
#include <QMdiArea>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace talmer;

class ArretInstants : public talmer::test::FenPrincEchantillon {};

TEST_F(ArretInstants, EachWorkStopsExactlyWhileTheButtonShows)
{
    fen->show();
    QToolButton *annuler = fen->findChild<QToolButton *>(QStringLiteral("BtnInterrompre"));
    ASSERT_NE(annuler, nullptr);
    InfoPartition *entree = OuvrePartition(*fen, *base, base->Nbform() + base->Nbartponct());
    ASSERT_NE(entree, nullptr);
    TFenStatPart *statistiques = FenetreStatistiques(*fen, *entree);
    ASSERT_NE(statistiques, nullptr);
    PageTFG *tfg = PageTFGDe(*statistiques);
    ASSERT_NE(tfg, nullptr);
    Rapport *rapport = fen->Rapports().Courant();
    ASSERT_NE(rapport, nullptr);
    ASSERT_TRUE(tfg->Calcule(false, 5, 1));

    const auto fichiersRapport = [&] {
        return std::to_string(rapport->NbElements()) + " " +
               QDir(rapport->DossierTemporaire()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    };
    struct Travail {
        const char *nom;
        std::function<bool()> lance;
        std::function<std::string()> resultat;
    };
    const Travail travaux[] = {
        {"Sp. Tot", [&] { return tfg->Calcule(false, 5, 1); },
         [&] { return std::to_string(reinterpret_cast<std::uintptr_t>(tfg->Calcul())); }},
        {"the table page",
         [&] {
             QString erreur;
             return tfg->ExporteAuRapport(*rapport, QStringLiteral("Tableau"), &erreur);
         },
         fichiersRapport},
        {"the correspondence analysis",
         [&] {
             TFenParamAFC dialogue(*entree->partition, fen.get());
             dialogue.BitBtn1Click();
             return dialogue.result() == QDialog::Accepted;
         },
         [&] {
             return std::to_string(fen->Zone().Mdi()->subWindowList().size()) + " " +
                    talmer::test::readFile("facteurs.txt") + talmer::test::readFile("vp.txt");
         }},
    };
    TFenParamAFC::FixeProgramme(QStringLiteral(TALMER_BIN_DIR "/ta3afc"));
    for (const Travail &t : travaux) {
        int passes = 0;
        {
            talmer::test::Instants compte(annuler, 0, [] {});
            ASSERT_TRUE(t.lance()) << t.nom;
            passes = compte.Passes();
        }
        ASSERT_GE(passes, 10) << t.nom;
        int arrets = 0, tardifs = 0;
        for (int k = 1; k <= passes + 1; ++k) {
            const bool clic = k % 2 == 0;
            SCOPED_TRACE(std::string(t.nom) + ", pass " + std::to_string(k) + (clic ? ", a click" : ", Escape"));
            const std::string avant = t.resultat();
            talmer::test::Instants instants(annuler, k, [&] { talmer::test::DemandeArret(fen.get(), annuler, clic); });
            const bool fini = t.lance();
            talmer::test::TraiteEvenements();
            EXPECT_EQ(fini, !instants.LuBoutonVisible());
            EXPECT_FALSE(annuler->isVisible());
            if (fini) {
                EXPECT_NE(t.resultat(), avant);
                ++tardifs;
            } else {
                EXPECT_EQ(t.resultat(), avant);
                EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul interrompu"));
                ++arrets;
            }
        }
        EXPECT_GT(arrets, 0) << t.nom;
        EXPECT_GT(tardifs, 0) << t.nom;
    }
    TFenParamAFC::FixeProgramme({});
    EXPECT_TRUE(dialogues.messages.empty());
}

} // namespace
