// Choosing a partition from the main window: the dialog, the registry, the statistics window and
// the graphs it opens, and their nodes in the navigation tree.
#include "engine/base_fixture.h"
#include "support/poste_test.h"
#include "windows/fenprinc_echantillon.h"

#include "engine/charg1.h"
#include "engine/partition.h"
#include "services/corpus_registry.h"
#include "services/rapport.h"
#include "shell/fennavig.h"
#include "shell/fenprinc.h"
#include "shell/zone_fenetres.h"
#include "windows/graphe/fengraphetgen.h"
#include "windows/installation.h"
#include "windows/partitions/fenchoixpart.h"
#include "windows/partitions/fenstatpart.h"
#include "windows/partitions/ouverture.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using talmer::test::DialoguesTest;
using talmer::test::TraiteEvenements;

// A closed window goes once its deferred deletion has run.
void Ferme(QWidget *fenetre)
{
    // Closes the MDI sub-window that holds the widget, not the widget alone, then flushes the
    // posted deferred-delete events so that whatever the close scheduled for deletion is gone
    // before the caller checks the window list or the node links. The widget must have a parent
    // widget.
    fenetre->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Fixture on the sample main window: `fen`, `base` and `dialogues` come from FenPrincEchantillon.
// Its helpers drive the "Partitions" command and read back the navigation tree and the MDI area.
class ChoixPartTest : public talmer::test::FenPrincEchantillon {
protected:
    // Runs the "Partitions" command; the dialog is answered by choosing `cle` and pressing
    // "Créer" (no key: "Créer" with nothing selected).
    void Choisit(const QString &cle)
    {
        // The answer is installed before the action fires, because the dialog opens during
        // `trigger()` and the harness hands it to this lambda. The key is captured by value so the
        // lambda outlives this call. With an empty key no item text matches, so "Créer" is pressed
        // with nothing selected.
        dialogues.repondDialogue = [cle](QDialog &d) {
            auto &choix = dynamic_cast<TFenChoixPart &>(d);
            for (int i = 0; i < choix.ListParts()->count(); ++i)
                if (choix.ListParts()->item(i)->text() == cle)
                    choix.ListParts()->item(i)->setSelected(true);
            // The click decides the dialog's outcome. `result()` is then returned as the dialog's
            // answer, so an accepted dialog reads as accepted to the command.
            choix.BtnValide()->click();
            return choix.result();
        };
        // The command runs synchronously. Processing events afterwards lets the windows it opened
        // settle before the caller inspects them.
        fen->Action("BtnPart")->trigger();
        TraiteEvenements();
    }

    // Root of the partition nodes in the navigation tree; each chosen key gets one child under it.
    QStandardItem *Partitions() const { return fen->FenNavig()->NoeudPartitions(); }

    // Texts of the direct children only, in row order. A null node gives an empty list, so a
    // missing node compares unequal to any expected non-empty list instead of crashing.
    static QStringList Enfants(const QStandardItem *noeud)
    {
        QStringList textes;
        for (int i = 0; noeud && i < noeud->rowCount(); ++i)
            textes << noeud->child(i)->text();
        return textes;
    }

    // Collects the content widgets of the MDI sub-windows whose type matches, in `subWindowList()`
    // order. Sub-windows holding any other widget type are skipped, so a vector's size counts only
    // that kind of window.
    template <class Fenetre>
    std::vector<Fenetre *> Fenetres() const
    {
        std::vector<Fenetre *> trouvees;
        for (QMdiSubWindow *s : fen->Zone().Mdi()->subWindowList())
            if (auto *f = qobject_cast<Fenetre *>(s->widget()))
                trouvees.push_back(f);
        return trouvees;
    }

};

// The dialog is built straight on the base, outside the command. The sample base has two key
// types, and they are expected in alphabetical order.
TEST_F(ChoixPartTest, TheDialogListsTheKeyTypesAlphabetically)
{
    TFenChoixPart choix(*fen, *base);
    EXPECT_EQ(choix.windowTitle(), QStringLiteral("Choix de la partition"));
    ASSERT_EQ(choix.ListParts()->count(), 2);
    EXPECT_EQ(choix.ListParts()->item(0)->text(), QStringLiteral("auteur"));
    EXPECT_EQ(choix.ListParts()->item(1)->text(), QStringLiteral("date"));
    // Each item carries in `Qt::UserRole` the key's dictionary index, the same value
    // `LocFormDic(..., false)` returns. That value later becomes the registry entry's `cle`.
    EXPECT_EQ(choix.ListParts()->item(1)->data(Qt::UserRole).toInt(), base->LocFormDic("date", false));
    EXPECT_EQ(choix.BtnValide()->text(), QStringLiteral("Créer"));
    // `Creation()` stays false until "Créer" is pressed.
    EXPECT_FALSE(choix.Creation());
}

TEST_F(ChoixPartTest, FirstChoiceRegistersOpensTheWindowsAndAddsTheNodes)
{
    Choisit(QStringLiteral("date"));
    // A successful creation enables the "PCLC" command.
    EXPECT_TRUE(fen->Action("BtnPCLC")->isEnabled());
    ASSERT_EQ(fen->Registre().NbPartitions(), 1);
    InfoPartition *entree = fen->Registre().EntreePartition(0);
    EXPECT_EQ(entree->cle, base->LocFormDic("date", false));
    // On the sample base the "date" key splits the text into three parts.
    EXPECT_EQ(entree->partition->NbParties(), 3);

    ASSERT_EQ(Enfants(Partitions()), QStringList{QStringLiteral("date")});
    QStandardItem *cle = Partitions()->child(0);
    EXPECT_EQ(static_cast<NoeudNavig *>(cle)->Image(), 2);
    // Each key node gets four children in a fixed order. `RangPCLC` and `RangGraphiques` index
    // into this order.
    EXPECT_EQ(Enfants(cle), (QStringList{"PCLC", "Graphiques", "Spécifs", "AFC"}));
    EXPECT_EQ(talmer::NoeudCle(*fen, *entree), cle);

    const auto stats = Fenetres<TFenStatPart>();
    const auto graphes = Fenetres<TFenGrapheTgen>();
    ASSERT_EQ(stats.size(), 1u);
    ASSERT_EQ(graphes.size(), 1u);
    // The PCLC node is linked to the statistics window, and each graph node to its graph window.
    // `FenetreDuNoeud` reads that link back.
    EXPECT_EQ(TFenNavig::FenetreDuNoeud(cle->child(talmer::RangPCLC)), stats[0]);
    EXPECT_EQ(&stats[0]->PartitionStat(), entree->partition);
    EXPECT_EQ(&graphes[0]->PartitionGraphe(), entree->partition);
    EXPECT_EQ(Enfants(cle->child(talmer::RangGraphiques)), QStringList{QStringLiteral("Graphique (1)")});
    EXPECT_EQ(TFenNavig::FenetreDuNoeud(cle->child(talmer::RangGraphiques)->child(0)), graphes[0]);
    // The entry's `vues` list holds the graph views only; the statistics window is reached through
    // its node instead.
    ASSERT_EQ(entree->vues.size(), 1u);
    EXPECT_EQ(entree->vues[0], graphes[0]);
    // The graph opens maximised and active, so it is the window the user sees first.
    EXPECT_TRUE(graphes[0]->parentWidget()->isMaximized());
    EXPECT_EQ(fen->Zone().Mdi()->activeSubWindow()->widget(), graphes[0]);
    EXPECT_EQ(graphes[0]->windowTitle(), QStringLiteral("Graphique de ventilation pour la partition : date"));
}

// The graph opens maximised; when a window opening in its normal state restores it, it keeps a
// readable size, not the least its controls allow, and it and the windows restored with it lie
// inside the area.
TEST_F(ChoixPartTest, TheGraphRestoredByAWindowOpeningNormallyStaysReadableInsideTheArea)
{
    // A laptop-sized main window, shown so that the sub-window geometries are real layout results
    // rather than defaults.
    fen->resize(1366, 768);
    fen->show();
    TraiteEvenements();
    // After the reading view, maximised, and a concordance, maximised too.
    fen->Action("BtnDocu")->trigger();
    TraiteEvenements();
    Choisit(QStringLiteral("auteur"));
    const auto graphes = Fenetres<TFenGrapheTgen>();
    ASSERT_EQ(graphes.size(), 1u);
    // The graph's MDI sub-window, whose state and geometry are checked below.
    auto *graphe = qobject_cast<QMdiSubWindow *>(graphes[0]->parentWidget());
    ASSERT_TRUE(graphe->isMaximized());

    // This command opens its window in the normal state. Opening it restores the maximised
    // windows, which is the situation under test.
    fen->Action("BtnSelFormes")->trigger();
    TraiteEvenements();
    ASSERT_FALSE(fen->Zone().Mdi()->activeSubWindow()->isMaximized());
    ASSERT_FALSE(graphe->isMaximized());
    // The visible part of the MDI area, anchored at the origin so it compares directly with
    // sub-window geometries.
    const QRect vue(QPoint(0, 0), fen->Zone().ZoneVisible());
    for (QMdiSubWindow *s : fen->Zone().Mdi()->subWindowList()) {
        EXPECT_TRUE(vue.contains(s->geometry())) << s->windowTitle().toStdString();
    }
    // Restored, the graph must cover at least half the visible area in each dimension. A
    // 1000-pixel-wide area, for example, needs a graph at least 500 pixels wide.
    EXPECT_GE(graphe->width(), vue.width() / 2);
    EXPECT_GE(graphe->height(), vue.height() / 2);
    // `expandedTo` takes the larger value per dimension. The equality therefore holds only if the
    // sub-window is nowhere smaller than its minimum size hint.
    EXPECT_EQ(graphe->size(), graphe->size().expandedTo(graphe->minimumSizeHint()));
}

// The statistics window, maximised, opens Pareto at its set size: the windows leave maximised,
// the statistics window at least at its designed size, all of them inside the area.
TEST_F(ChoixPartTest, TheStatisticsWindowRestoredByParetoKeepsItsDesignedSize)
{
    fen->resize(1366, 768);
    fen->show();
    TraiteEvenements();
    Choisit(QStringLiteral("auteur"));
    TFenStatPart *stat = Fenetres<TFenStatPart>().at(0);
    // `Montre` brings the statistics window forward; it must then be maximised for this test to
    // mean anything.
    fen->Zone().Montre(stat);
    auto *sous = qobject_cast<QMdiSubWindow *>(stat->parentWidget());
    ASSERT_TRUE(sous->isMaximized());

    // The button is found by object name rather than through an accessor.
    stat->findChild<QToolButton *>(QStringLiteral("BtnZipf"))->click();
    TraiteEvenements();
    ASSERT_FALSE(sous->isMaximized());
    // At least 658 × 440 in each dimension; a larger size also passes, since `expandedTo` keeps
    // the maximum.
    EXPECT_EQ(stat->size(), stat->size().expandedTo(QSize(658, 440)));
    const QRect vue(QPoint(0, 0), fen->Zone().ZoneVisible());
    for (QMdiSubWindow *s : fen->Zone().Mdi()->subWindowList()) {
        EXPECT_FALSE(s->isMaximized()) << s->windowTitle().toStdString();
        EXPECT_TRUE(vue.contains(s->geometry())) << s->windowTitle().toStdString();
    }
}

// The statistics window and the key node are created once per key. Each further choice adds only
// another graph.
TEST_F(ChoixPartTest, ChoosingAKeyAgainAddsOnlyANumberedGraph)
{
    Choisit(QStringLiteral("date"));
    Choisit(QStringLiteral("date"));
    // A closed graph keeps its place in the numbering.
    Ferme(Fenetres<TFenGrapheTgen>()[0]);
    Choisit(QStringLiteral("date"));
    EXPECT_EQ(fen->Registre().NbPartitions(), 1);
    EXPECT_EQ(Fenetres<TFenStatPart>().size(), 1u);
    ASSERT_EQ(Enfants(Partitions()), QStringList{QStringLiteral("date")});
    QStandardItem *graphiques = Partitions()->child(0)->child(talmer::RangGraphiques);
    // The closed graph's node stays in the tree with its number, but its window link is cleared.
    EXPECT_EQ(Enfants(graphiques), (QStringList{"Graphique (1)", "Graphique (2)", "Graphique (3)"}));
    EXPECT_EQ(TFenNavig::FenetreDuNoeud(graphiques->child(0)), nullptr);
    // Still four children after three choices, so repeated choices never duplicate the fixed child
    // nodes.
    EXPECT_EQ(Enfants(Partitions()->child(0)).size(), 4);

    // Another key is another partition, with its own nodes and numbering.
    Choisit(QStringLiteral("auteur"));
    EXPECT_EQ(fen->Registre().NbPartitions(), 2);
    // The new key is appended after "date", not sorted among the existing nodes.
    EXPECT_EQ(Enfants(Partitions()), (QStringList{"date", "auteur"}));
    EXPECT_EQ(Enfants(Partitions()->child(1)->child(talmer::RangGraphiques)), QStringList{"Graphique (1)"});
    // Each partition has its own statistics window.
    EXPECT_EQ(Fenetres<TFenStatPart>().size(), 2u);
}

TEST_F(ChoixPartTest, AClosedStatisticsWindowOpensAgainOnTheSameNode)
{
    Choisit(QStringLiteral("auteur"));
    QStandardItem *pclc = Partitions()->child(0)->child(talmer::RangPCLC);
    // Closing the statistics window clears its node's link.
    Ferme(Fenetres<TFenStatPart>()[0]);
    EXPECT_EQ(TFenNavig::FenetreDuNoeud(pclc), nullptr);

    Choisit(QStringLiteral("auteur"));
    const auto stats = Fenetres<TFenStatPart>();
    ASSERT_EQ(stats.size(), 1u);
    // Choosing the same key again opens a new statistics window and links it to the old PCLC node.
    // No second key node is created.
    EXPECT_EQ(TFenNavig::FenetreDuNoeud(pclc), stats[0]);
    EXPECT_EQ(Enfants(Partitions()->child(0)), (QStringList{"PCLC", "Graphiques", "Spécifs", "AFC"}));
    EXPECT_EQ(Partitions()->rowCount(), 1);
}

TEST_F(ChoixPartTest, CreateWithNothingSelectedBuildsNothingButRaisesTheFlag)
{
    // An empty key means "Créer" is pressed with no selection.
    Choisit(QString());
    // `dialoguesVus` records the class names of the dialogs shown; only the choice dialog
    // appeared.
    EXPECT_EQ(dialogues.dialoguesVus, std::vector<std::string>{"TFenChoixPart"});
    EXPECT_EQ(fen->Registre().NbPartitions(), 0);
    EXPECT_FALSE(Partitions()->hasChildren());
    EXPECT_TRUE(Fenetres<TFenStatPart>().empty());
    // The flag enables "PCLC", whose menu lists the partitions there are: none.
    ASSERT_TRUE(fen->Action("BtnPCLC")->isEnabled());
    fen->Action("BtnPCLC")->trigger();
    // The menu is looked up by object name. It exists even when it has no items.
    auto *menu = fen->findChild<QMenu *>(QStringLiteral("PmnPCLC"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().isEmpty());
    // The menu is closed so that it does not stay open for the steps that follow.
    menu->close();
    EXPECT_TRUE(Fenetres<TFenStatPart>().empty());

    // A selection followed by "Annuler" leaves `Creation()` false and the dialog rejected, and
    // registers nothing.
    TFenChoixPart choix(*fen, *base);
    choix.ListParts()->item(0)->setSelected(true);
    choix.BtnAnnule()->click();
    EXPECT_FALSE(choix.Creation());
    EXPECT_EQ(choix.result(), QDialog::Rejected);
    EXPECT_EQ(fen->Registre().NbPartitions(), 0);
}

// Once enabled, "PCLC" stays so when another base replaces the open one; its menu then lists
// only the new base's partitions, and an item brings back that partition's statistics window.
TEST_F(ChoixPartTest, PclcStaysEnabledAcrossBasesAndListsOnlyTheOpenBasesPartitions)
{
    Choisit(QStringLiteral("date"));
    // Builds a second sample base under the test's temporary directory. An empty path means the
    // build failed.
    const std::string autre = talmer::test::FabriqueBaseEchantillon(dir_.path() / "autre");
    ASSERT_FALSE(autre.empty());
    ASSERT_TRUE(fen->Ouverture().OuvreBase(QString::fromStdString(autre)));
    // The main window now holds a different base object.
    ASSERT_NE(fen->Base(), base);
    EXPECT_TRUE(fen->Action("BtnPCLC")->isEnabled());

    // With no partition to list nothing pops up, and the next click, once there is one, shows it.
    auto *menu = fen->findChild<QMenu *>(QStringLiteral("PmnPCLC"));
    ASSERT_NE(menu, nullptr);
    fen->Action("BtnPCLC")->trigger();
    EXPECT_TRUE(menu->actions().isEmpty());
    // An empty menu is not shown at all.
    EXPECT_FALSE(menu->isVisible());

    Choisit(QStringLiteral("auteur"));
    TFenStatPart *stat = Fenetres<TFenStatPart>().at(0);
    // The new statistics window works on the newly opened base.
    EXPECT_EQ(stat->PartitionStat().Base(), fen->Base());
    // Minimising the window first checks that the menu item also restores it, not only activates
    // it.
    stat->parentWidget()->showMinimized();
    fen->Action("BtnPCLC")->trigger();
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("auteur"));
    // Triggering the item brings back that partition's statistics window. Closing the menu
    // afterwards keeps it from lingering for later steps.
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_EQ(fen->Zone().Mdi()->activeSubWindow()->widget(), stat);
    EXPECT_FALSE(stat->parentWidget()->isMinimized());
}

// A "PCLC" item gives the statistics window back in its normal state and in front, from
// maximised as from minimised, whichever window was active.
TEST_F(ChoixPartTest, PclcItemRestoresItsWindowToTheNormalState)
{
    Choisit(QStringLiteral("auteur"));
    TFenStatPart *stat = Fenetres<TFenStatPart>().at(0);
    QMdiSubWindow *sous = qobject_cast<QMdiSubWindow *>(stat->parentWidget());
    ASSERT_NE(sous, nullptr);
    auto *menu = fen->findChild<QMenu *>(QStringLiteral("PmnPCLC"));
    ASSERT_NE(menu, nullptr);
    // A second sub-window is needed so that the statistics window has a competitor for activation
    // and stacking in each case.
    const std::vector<QMdiSubWindow *> enfants = fen->Zone().EnfantsMdi();
    auto autre = std::find_if(enfants.begin(), enfants.end(), [sous](QMdiSubWindow *f) { return f != sous; });
    ASSERT_NE(autre, enfants.end());
    // Each case has a name, used by `SCOPED_TRACE` to label failures, and a step that puts the
    // windows in the state to test.
    struct Cas {
        const char *nom;
        std::function<void()> prepare;
    };
    const std::vector<Cas> cas = {
        {"maximised, then another window active", [&] { sous->showMaximized(); fen->Zone().Mdi()->setActiveSubWindow(*autre); }},
        {"maximised and active", [&] { fen->Zone().Mdi()->setActiveSubWindow(sous); sous->showMaximized(); }},
        {"minimised", [&] { sous->showMinimized(); fen->Zone().Mdi()->setActiveSubWindow(*autre); }},
        {"another window maximised", [&] { (*autre)->showMaximized(); fen->Zone().Mdi()->setActiveSubWindow(*autre); }},
    };
    // For each case the test prepares the windows, triggers "PCLC", picks its single item, and
    // processes events, and then expects the statistics window to be active, first in
    // `EnfantsMdi()`, and neither maximised nor minimised.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        c.prepare();
        fen->Action("BtnPCLC")->trigger();
        ASSERT_EQ(menu->actions().size(), 1);
        menu->actions()[0]->trigger();
        menu->close();
        TraiteEvenements();
        EXPECT_EQ(fen->Zone().Mdi()->activeSubWindow(), sous);
        EXPECT_EQ(fen->Zone().EnfantsMdi().front(), sous);
        EXPECT_FALSE(sous->isMaximized());
        EXPECT_FALSE(sous->isMinimized());
        (*autre)->showNormal();
    }
}

TEST_F(ChoixPartTest, ADoubleClickCreatesAndStatBringsTheStatisticsWindowBack)
{
    TFenChoixPart choix(*fen, *base);
    // Item 1 is "date", since the list is alphabetical.
    choix.ListParts()->item(1)->setSelected(true);
    // A double click both creates and accepts, without pressing "Créer".
    choix.ListPartsDblClick();
    EXPECT_TRUE(choix.Creation());
    EXPECT_EQ(choix.result(), QDialog::Accepted);

    TFenStatPart *stat = Fenetres<TFenStatPart>().at(0);
    TFenGrapheTgen *graphe = Fenetres<TFenGrapheTgen>().at(0);
    stat->parentWidget()->showMinimized();
    fen->Zone().Mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(graphe->parentWidget()));
    // The graph's own "PCLC" button brings the minimised statistics window back, active and in the
    // normal state.
    graphe->BtnPCLC()->click();
    EXPECT_EQ(fen->Zone().Mdi()->activeSubWindow()->widget(), stat);
    EXPECT_FALSE(stat->parentWidget()->isMinimized());
    EXPECT_FALSE(stat->parentWidget()->isMaximized());
}

TEST_F(ChoixPartTest, ABaseWithoutKeysOffersNothing)
{
    // A one-sentence base with no key types.
    auto sansCle = talmer::test::makeBase("le chat dort.\n", ".", "sanscle");
    ASSERT_TRUE(sansCle);
    TFenChoixPart choix(*fen, *sansCle);
    EXPECT_EQ(choix.ListParts()->count(), 0);
    // "Créer" on the empty list still raises `Creation()`, but no partition is registered.
    choix.BtnValide()->click();
    EXPECT_TRUE(choix.Creation());
    EXPECT_EQ(fen->Registre().NbPartitions(), 0);
    // Opening a partition on key 0 of this base yields null rather than a window.
    EXPECT_EQ(talmer::OuvrePartition(*fen, *sansCle, 0), nullptr);
}

} // namespace
