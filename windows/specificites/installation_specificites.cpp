/*
 * Plugs the specificity pages into each statistics-by-part window. InstalleSpecificites registers
 * Installe as the window extension. Installe builds a PageTFG and a PageSC on the window's two
 * tabs, wires their signals and hands the window its action callbacks. Each action runs its dialog
 * or computation and then refreshes the window's counts. The export action chooses between the
 * PCLC export and the table export by the tab in front. PageTFGDe and PageSCDe find those pages
 * again as children of their tabs.
 */
#include "windows/specificites/installation_specificites.h"

#include "windows/partitions/extensions_statpart.h"
#include "windows/partitions/fenstatpart.h"
#include "windows/specificites/pages_statpart.h"
#include "windows/specificites/pagesc.h"
#include "windows/specificites/pagetfg.h"
#include "windows/specificites/paramspec.h"

#include "engine/charg1.h"
#include "engine/partition.h"
#include "engine/segrep.h"
#include "services/dialogues.h"
#include "services/rapport.h"
#include "shell/fenprinc.h"
#include "shell/occupation.h"

#include <QLayout>
#include <QTabWidget>

namespace talmer {

namespace {

void Installe(TFenStatPart &f)
{
    Partition *partition = &f.PartitionStat();
    auto *tfg = new PageTFG(partition, f.TabTFG());
    f.TabTFG()->layout()->addWidget(tfg);
    auto *sc = new PageSC(partition, f.TabSC());
    f.TabSC()->layout()->addWidget(sc);
    TFenStatPart *fenetre = &f;
    // Without a main window no segment-replacement signal is connected, and the table model is
    // then never told of new segments.
    if (TFenPrinc *principale = f.FenPrinc())
        QObject::connect(principale, &TFenPrinc::segmentsRemplaces, tfg, [tfg, partition](charg1 *base) {
            // Only a replacement on this partition's own base resets the model, since other bases'
            // segment numbers do not touch its cached counts.
            if (base == partition->Base())
                tfg->Modele()->SegmentsRemplaces();
        });
    QObject::connect(tfg, &PageTFG::calcule, &f, [fenetre] {
        // A finished computation shows its tab, which may have been hidden, and brings it to the
        // front.
        fenetre->MontreTabTFG(true);
        fenetre->PCStat()->setCurrentWidget(fenetre->TabTFG());
    });
    QObject::connect(sc, &PageSC::calcule, &f, [fenetre] {
        fenetre->MontreTabSC(true);
        fenetre->PCStat()->setCurrentWidget(fenetre->TabSC());
    });

    ActionsStatPart actions;
    actions.specifs = [fenetre, partition] {
        TFenParamSpec dialogue(fenetre, partition);
        LesDialogues().execute(dialogue);
        fenetre->RafraichitComptes();
    };
    actions.spDiac = [fenetre, sc] {
        sc->LanceSpDiac(fenetre);
        fenetre->RafraichitComptes();
    };
    actions.spTot = [fenetre, tfg] {
        tfg->LanceSpTot(fenetre);
        fenetre->RafraichitComptes();
    };
    actions.exportePage = [fenetre, tfg, partition] {
        Rapport *rapport = ::RapportCourant();
        // With no current report there is nowhere to export to, so the action does nothing.
        if (rapport == nullptr)
            return;
        QString erreur;
        bool ok;
        // The PCLC tab exports the per-part summary; any other tab in front exports the table of
        // forms by parts.
        if (fenetre->PCStat()->currentWidget() == fenetre->TabPCLC()) {
            Occupation occupation;
            ok = ExportePCLC(*rapport, *partition, fenetre->windowTitle(), &erreur);
        } else {
            ok = tfg->ExporteAuRapport(*rapport, fenetre->windowTitle(), &erreur);
        }
        // Without a reason the user gave up: nothing to say.
        if (!ok && !erreur.isEmpty())
            LesDialogues().message(fenetre, QStringLiteral("Talmer3"), erreur, BoutonsMessage::Ok, IconeMessage::Erreur);
    };
    // The actions are moved into the window, which then owns the lambdas and the page pointers
    // they captured.
    f.FixeActions(std::move(actions));
}

} // namespace

void InstalleSpecificites()
{
    ExtensionStatistiques() = Installe;
}

PageTFG *PageTFGDe(const TFenStatPart &fenetre)
{
    return fenetre.TabTFG() ? fenetre.TabTFG()->findChild<PageTFG *>() : nullptr;
}

PageSC *PageSCDe(const TFenStatPart &fenetre)
{
    return fenetre.TabSC() ? fenetre.TabSC()->findChild<PageSC *>() : nullptr;
}

} // namespace talmer
