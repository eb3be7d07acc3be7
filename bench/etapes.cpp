// How soon and how often long work steps the progress bar and looks for a stop.
//
// First the engine's computations alone: the load, the segmentation, the repeated segments, "Sp.
// Tot" without and with the segments and the chronological specificities, each with the time to
// its first progress step, the longest wait between two steps and the longest wait between two
// looks for a stop (a step or the watch, on the calling thread).
//
// Then the paths the windows take, from the command to its end, preparation included, with the
// workbench's own status bar and long-work machinery (off screen): "Sp Diac." with only the
// chronological specificities and with the specific increases before them, "Segmenter" (the
// segmentation, then the load of the new base), "Sp. Tot" from the table's page, the table's page
// written into the report, and "coran.don", the correspondence analysis's exchange file, written,
// then stopped halfway by Escape. There a look for a stop is a pass of the workbench through its
// events (where it repaints and reads Escape and "Annuler"), and the figures are the first step,
// the longest wait between steps and between looks, and how long the bar went without visibly
// moving (by a pixel) or showing its busy look.
//
// Run it on the machine's cores and on one core:
//
//   build/bench/bench_etapes [occurrences] [parts] [rows of the table's page]
//   taskset -c 0 build/bench/bench_etapes [occurrences] [parts] [rows of the table's page]
//   build/bench/bench_etapes -f base.par key
//
// A generated corpus has 10 million occurrences, 50,000 forms and 5,230 parts unless told; the
// table's page holds its first 1,000 rows (about half a gigabyte on disk, removed afterwards).

#include "bench/commun/application.h"
#include "bench/commun/corpus_genere.h"

#include "engine/calcspectot.h"
#include "engine/charg1.h"
#include "engine/fils.h"
#include "engine/partition.h"
#include "engine/primspecchr.h"
#include "engine/progression.h"
#include "engine/segmenteur.h"
#include "engine/segrep.h"

#include "services/dialogues.h"
#include "services/rapport.h"
#include "shell/barre_etat.h"
#include "shell/occupation.h"
#include "shell/ouverture_base.h"
#include "windows/afc/fenparamafc.h"
#include "windows/specificites/pagesc.h"
#include "windows/specificites/pagetfg.h"
#include "windows/specificites/paramspec.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <set>
#include <string>

namespace {

using Horloge = bench::HorlogeMur;

double Depuis(Horloge::time_point a, Horloge::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// --- The engine alone ---------------------------------------------------------------------------

// What one run's steps and looks were.
struct Releve {
    Horloge::time_point debut;
    Horloge::time_point dernierPas;
    Horloge::time_point dernierRegard;
    double premierPas = -1;
    double ecartPas = 0;
    double ecartRegard = 0;
    long pas = 0;

    double ouEcartRegard = 0;  // when the longest wait between looks began

    void Regarde()
    {
        const auto t = Horloge::now();
        if (Depuis(dernierRegard, t) > ecartRegard) {
            ecartRegard = Depuis(dernierRegard, t);
            ouEcartRegard = Depuis(debut, dernierRegard);
        }
        dernierRegard = t;
    }
    void Pas()
    {
        const auto t = Horloge::now();
        if (premierPas < 0)
            premierPas = Depuis(debut, t);
        ecartPas = std::max(ecartPas, Depuis(dernierPas, t));
        dernierPas = t;
        ++pas;
        Regarde();
    }
};

Releve releve;

void PasReleve(std::int32_t) { releve.Pas(); }
void VeilleReleve(bool) { releve.Regarde(); }

void Mesure(const char *quoi, const std::function<void()> &travail)
{
    releve = Releve{};
    releve.debut = releve.dernierPas = releve.dernierRegard = Horloge::now();
    travail();
    const auto fin = Horloge::now();
    // The wait after the last step or look counts too.
    releve.ecartPas = std::max(releve.ecartPas, Depuis(releve.dernierPas, fin));
    if (Depuis(releve.dernierRegard, fin) > releve.ecartRegard) {
        releve.ecartRegard = Depuis(releve.dernierRegard, fin);
        releve.ouEcartRegard = Depuis(releve.debut, releve.dernierRegard);
    }
    std::printf("%-36s %7.3f s, %5ld steps, first step after %6.3f s, longest wait between steps %6.3f s, "
                "between looks for a stop %6.3f s (from %.3f s)\n",
                quoi, Depuis(releve.debut, fin), releve.pas, releve.premierPas, releve.ecartPas, releve.ecartRegard,
                releve.ouEcartRegard);
}

// --- The windows' paths -------------------------------------------------------------------------

// The dialogs of the commands, answered as a user would: every question yes, every dialog OK
// with what it shows, "Sp Diac." with or without the specific increases.
class DialoguesBench : public Dialogues {
public:
    bool accroissements = false;

    ReponseMessage message(QWidget *, const QString &, const QString &texte, BoutonsMessage boutons,
                           IconeMessage icone) override
    {
        if (icone == IconeMessage::Erreur || icone == IconeMessage::Exclamation)
            std::fprintf(stderr, "message: %s\n", texte.toLocal8Bit().constData());
        return boutons == BoutonsMessage::Ok ? ReponseMessage::Ok : ReponseMessage::Oui;
    }
    QString choisitFichierBase(QWidget *) override { return {}; }
    QString choisitTexte(QWidget *) override { return {}; }
    QString choisitDossier(QWidget *, const QString &) override { return {}; }
    int execute(QDialog &dialogue) override
    {
        if (auto *diac = qobject_cast<talmer::TFenParamSpecDiac *>(&dialogue)) {
            diac->ChkSpEvl()->setChecked(accroissements);
            // Its OK button computes the specific increases itself.
            if (auto *ok = diac->findChild<QAbstractButton *>(QStringLiteral("BitBtnOK")))
                ok->click();
            return diac->result();
        }
        return QDialog::Accepted;
    }
    void ouvreDocument(const QString &, std::function<void(bool)> resultat) override { resultat(false); }
};

// What the user sees of one work: the bar's steps, the workbench's passes through its events (a
// zero-delay timer fires at each), and at each pass whether the bar looked any different.
class Observateur : public QObject {
public:
    explicit Observateur(BarreEtat &etat) : etat_(etat), barre_(*etat.Progression())
    {
        QObject::connect(&barre_, &QProgressBar::valueChanged, this, [this](int) { Pas(); });
        regard_.setInterval(0);
        QObject::connect(&regard_, &QTimer::timeout, this, [this] { Regarde(); });
    }

    void Debute()
    {
        debut_ = dernierPas_ = dernierRegard_ = derniereVue_ = Horloge::now();
        premierPas_ = premiereVue_ = -1;
        ouEcartRegard_ = 0;
        ecartPas_ = ecartRegard_ = ecartVue_ = 0;
        pas_ = 0;
        position_ = etat_.Position();
        pixels_ = Pixels();
        actif_ = true;
        regard_.start();
    }
    void Termine(const char *quoi)
    {
        const auto fin = Horloge::now();
        actif_ = false;
        regard_.stop();
        ecartPas_ = std::max(ecartPas_, Depuis(dernierPas_, fin));
        if (Depuis(dernierRegard_, fin) > ecartRegard_) {
            ecartRegard_ = Depuis(dernierRegard_, fin);
            ouEcartRegard_ = Depuis(debut_, dernierRegard_);
        }
        ecartVue_ = std::max(ecartVue_, Depuis(derniereVue_, fin));
        std::printf("%-36s %7.3f s, %5ld steps, first step after %6.3f s, longest wait between steps %6.3f s, "
                    "between looks for a stop %6.3f s (from %.3f s); the bar first seen moving (or busy) after "
                    "%6.3f s, then still at most %6.3f s\n",
                    quoi, Depuis(debut_, fin), pas_, premierPas_, ecartPas_, ecartRegard_, ouEcartRegard_, premiereVue_,
                    ecartVue_);
    }

private:
    // The pixels the bar fills, or -1 when it shows its busy look with its animation running.
    int Pixels() const
    {
        if (barre_.maximum() <= barre_.minimum()) {
            for (const QAbstractAnimation *a : barre_.findChildren<QAbstractAnimation *>())
                if (a->state() == QAbstractAnimation::Running)
                    return -1;
            return -2;  // busy, but not animated: it looks still
        }
        return static_cast<int>(std::int64_t{barre_.value() - barre_.minimum()} * barre_.width() /
                                (std::int64_t{barre_.maximum()} - barre_.minimum()));
    }
    // A step: the bar's position changed (seen at once, or at the next pass while the bar shows
    // its busy look).
    void Pas()
    {
        if (!actif_ || etat_.Position() == position_)
            return;
        position_ = etat_.Position();
        const auto t = Horloge::now();
        if (premierPas_ < 0)
            premierPas_ = Depuis(debut_, t);
        ecartPas_ = std::max(ecartPas_, Depuis(dernierPas_, t));
        dernierPas_ = t;
        ++pas_;
    }
    void Regarde()
    {
        const auto t = Horloge::now();
        if (Depuis(dernierRegard_, t) > ecartRegard_) {
            ecartRegard_ = Depuis(dernierRegard_, t);
            ouEcartRegard_ = Depuis(debut_, dernierRegard_);
        }
        dernierRegard_ = t;
        Pas();
        if (detail_ && etat_.TexteStatut() != statut_) {
            statut_ = etat_.TexteStatut();
            std::printf("    %.3f s: %s\n", Depuis(debut_, t), statut_.toUtf8().constData());
        }
        // The busy look moves by itself; a measure moves when it fills another pixel.
        const int pixels = Pixels();
        if (pixels == -1 || (pixels != pixels_ && pixels != -2)) {
            if (premiereVue_ < 0)
                premiereVue_ = Depuis(debut_, t);
            ecartVue_ = std::max(ecartVue_, Depuis(derniereVue_, t));
            derniereVue_ = t;
        }
        pixels_ = pixels;
    }

    BarreEtat &etat_;
    QProgressBar &barre_;
    // BENCH_ETAPES_DETAIL=1: the status texts as they come, with their times.
    const bool detail_ = bench::Environnement("BENCH_ETAPES_DETAIL", 0) != 0;
    QString statut_;
    QTimer regard_;
    bool actif_ = false;
    Horloge::time_point debut_, dernierPas_, dernierRegard_, derniereVue_;
    double premierPas_ = -1, premiereVue_ = -1, ecartPas_ = 0, ecartRegard_ = 0, ecartVue_ = 0;
    double ouEcartRegard_ = 0;  // when the longest wait between looks began
    long pas_ = 0;
    int position_ = 0;
    int pixels_ = 0;
};

void MesureFenetre(Observateur &observateur, const char *quoi, const std::function<void()> &commande)
{
    observateur.Debute();
    commande();
    observateur.Termine(quoi);
}

// The command stopped by Escape `delai` seconds after it starts: the time from the key to the
// command's end.
double Arrete(QWidget &fenetre, double delai, const std::function<void()> &commande)
{
    Horloge::time_point echap{};
    bool poste = false;
    // A timer of this frame: when the command ends before it fires, it goes with the frame rather
    // than fire later into variables that are gone.
    QTimer minuterie;
    minuterie.setSingleShot(true);
    QObject::connect(&minuterie, &QTimer::timeout, &fenetre, [&] {
        echap = Horloge::now();
        poste = true;
        QCoreApplication::postEvent(&fenetre, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    minuterie.start(static_cast<int>(delai * 1000));
    commande();
    const auto fin = Horloge::now();
    // A key that came after the end is no stop; it goes with the events.
    QCoreApplication::processEvents();
    return poste ? Depuis(echap, fin) : -1;
}

// "coran.don" written as the correspondence analysis's dialog writes it.
bool EcritCoran(TFenParamAFC &parametres, bool &interrompue)
{
    bool ecrit = false;
    TravailLong travail(QStringLiteral("Écriture du tableau de l'AFC…"));
    if (BarreEtat *f = BarreEtatProgramme())
        f->FixeEtendue(0, 400);
    interrompue = !travail.Execute([&] { ecrit = parametres.EcritDonnees(PasProgression); });
    return ecrit;
}

void CheminsDesFenetres(charg1 &base, const std::string &cle, bool genere, std::size_t lignesPage, SegRep &segments)
{
    QMainWindow fenetre;
    fenetre.resize(1366, 768);
    BarreEtat barre(fenetre.statusBar());
    fenetre.show();
    QCoreApplication::processEvents();
    DialoguesBench dialogues;
    FixeDialogues(&dialogues);
    Observateur observateur(barre);
    std::printf("-- the windows' paths, from the command to its end --\n");

    Partition partition(&base, bench::TypeDeCle(base, cle));
    {
        talmer::PageSC page(&partition);
        dialogues.accroissements = false;
        MesureFenetre(observateur, "Sp Diac. (chronological only)", [&] { page.LanceSpDiac(&fenetre); });
        for (double delai : {0.1, 0.6, 1.5}) {
            const double arret = Arrete(fenetre, delai, [&] { page.LanceSpDiac(&fenetre); });
            std::printf("%-36s %.1f s in: %.3f s from Escape to the end (%s)\n", "  stopped", delai, arret,
                        arret < 0 ? "the work ended first" : BarreEtatProgramme()->TexteStatut().toUtf8().constData());
        }
        dialogues.accroissements = true;
        MesureFenetre(observateur, "Sp Diac. (with specific increases)", [&] { page.LanceSpDiac(&fenetre); });
        // The list of the specific increases it opened.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &fenetre && w->inherits("talmer::TFenSpecGrp"))
                delete w;
    }
    {
        talmer::PageTFG page(&partition);
        MesureFenetre(observateur, "Sp. Tot", [&] { page.Calcule(false, 5, 10); });
        std::vector<std::int32_t> lignes(std::min<std::size_t>(lignesPage, static_cast<std::size_t>(base.Nbform())));
        std::iota(lignes.begin(), lignes.end(), 0);
        page.DeposeGroupe(lignes);
        QStandardItemModel arbre;
        Rapport rapport(&arbre, &base);
        MesureFenetre(observateur, "table page into the report", [&] {
            QString erreur;
            if (!page.ExporteAuRapport(rapport, QStringLiteral("bench"), &erreur))
                std::fprintf(stderr, "table page: %s\n", erreur.toLocal8Bit().constData());
        });
    }
    {
        base.AssigneSR(&segments);
        Partition avecSegments(&base, bench::TypeDeCle(base, cle));
        talmer::PageTFG page(&avecSegments);
        MesureFenetre(observateur, "Sp. Tot with the segments", [&] { page.Calcule(false, 5, 10); });
        base.AssigneSR(nullptr);
    }
    {
        TFenParamAFC parametres(partition, nullptr);
        bool interrompue = false;
        const auto debut = Horloge::now();
        MesureFenetre(observateur, "coran.don", [&] { EcritCoran(parametres, interrompue); });
        const double duree = Depuis(debut, Horloge::now());
        std::error_code ec;
        const auto taille = std::filesystem::file_size("coran.don", ec);
        std::printf("%-36s %.0f MB\n", "  its size", static_cast<double>(taille) / (1024.0 * 1024.0));
        std::filesystem::remove("coran.don", ec);
        // Stopped by Escape halfway: from the key to the end of the work, the partial file removed.
        double arret = -1;
        MesureFenetre(observateur, "coran.don stopped halfway",
                      [&] { arret = Arrete(fenetre, duree / 2, [&] { EcritCoran(parametres, interrompue); }); });
        const bool reste = std::filesystem::exists("coran.don");
        std::printf("%-36s %.3f s from Escape to the end (%s), file left: %s\n", "  the stop", arret,
                    interrompue ? "stopped" : "NOT STOPPED",
                    reste ? (std::filesystem::file_size("coran.don", ec) == taille ? "YES, whole" : "YES, partial") : "no");
        std::filesystem::remove("coran.don", ec);
    }
    if (genere) {
        OuvertureBase ouverture(&fenetre, barre, [] { return true; });
        MesureFenetre(observateur, "Segmenter (segmentation, load)", [&] {
            if (!ouverture.SegmenteTexte(QStringLiteral("texte.txt")))
                std::fprintf(stderr, "Segmenter: failed\n");
        });
    }
    FixeDialogues(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::Application application(argc, argv);
    const bool existante = argc > 3 && std::strcmp(argv[1], "-f") == 0;
    const std::string cle = existante ? argv[3] : "partie";
    bench::Parametres parametres{.occurrences = bench::Argument(argc, argv, 1, 10'000'000),
                                 .formes = 50'000,
                                 .cles = {{cle, static_cast<int>(bench::Argument(argc, argv, 2, 5230))}}};
    const auto lignesPage = static_cast<std::size_t>(existante ? 1000 : bench::Argument(argc, argv, 3, 1000));
    const bench::Corpus corpus = existante ? bench::Corpus(argv[2]) : bench::Corpus(parametres);
    charg1 &base = *corpus.base;
    std::printf("corpus: %d items, %d occurrences, %d forms; %u threads\n", base.Nbitem(), base.Nbocc(), base.Nbform(),
                FilsMachine());
    std::printf("-- the engine alone --\n");
    FixeVeille(VeilleReleve);

    Mesure("load", [&] {
        charg1 autre;
        autre.AttribGauge(PasReleve);
        autre.ChargeBase((base.NomBase() + std::string(".par")).c_str());
    });
    if (!existante) {
        bench::EcritTexte(parametres, "texte.txt");
        Mesure("segmentation", [&] {
            ParametresSegm p;
            p.delimiteurs = ".";
            p.progression = PasReleve;
            SegmPrinc("texte.txt", p);
        });
    }
    // The full stop and the line break end the segments, as the set-up dialog offers by default.
    const std::set<std::int32_t> delimiteurs = {base.LocFormDic(".", true)};
    SegRep segments(&base, delimiteurs);
    {
        Partition partition(&base, bench::TypeDeCle(base, cle));
        Mesure("Sp. Tot", [&] { CalcSpecTot(&partition, false, false, PasReleve, nullptr); });
        segments.AttribGauge(PasReleve);
        Mesure("repeated segments (fmin 10)", [&] { segments.CalcSegRep(0, 10); });
        segments.AttribGauge(nullptr);
        base.AssigneSR(&segments);
        Partition avecSegments(&base, bench::TypeDeCle(base, cle));
        Mesure("Sp. Tot with the segments", [&] { CalcSpecTot(&avecSegments, false, false, PasReleve, nullptr); });
        base.AssigneSR(nullptr);
        Mesure("chronological specificities", [&] {
            PrimSpecChr chr(&partition, 5, 10);
            chr.Calcule(PasReleve);
        });
    }
    FixeVeille(nullptr);

    CheminsDesFenetres(base, cle, !existante, lignesPage, segments);
    return 0;
}
