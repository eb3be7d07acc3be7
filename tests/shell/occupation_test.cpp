// Long work on the interface thread: the status text and the progress bar while it runs, the
// cancel button, and the user's input dropped while the work repaints, all but the stop gesture.
#include "support/instants_test.h"
#include "support/poste_test.h"

#include "engine/progression.h"
#include "shell/barre_etat.h"
#include "shell/fenprinc.h"
#include "shell/occupation.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using talmer::test::AppuieEchap;
using talmer::test::TraiteEvenements;

namespace {

class TravailLongTest : public talmer::test::InTempDir {
protected:
    void SetUp() override
    {
        fen = std::make_unique<TFenPrinc>();
        fen->show();
        annuler = fen->findChild<QToolButton *>(QStringLiteral("BtnInterrompre"));
        ASSERT_NE(annuler, nullptr);
        bouton = new QPushButton(QStringLiteral("Commande"));
        QObject::connect(bouton, &QPushButton::clicked, [this] { ++clics; });
        saisie = new QLineEdit;
        autres.reset(new QWidget);
        bouton->setParent(autres.get());
        saisie->setParent(autres.get());
        saisie->move(0, 40);
        autres->show();
        TraiteEvenements();
    }
    void TearDown() override
    {
        autres.reset();
        fen.reset();
    }

    // A press and a release of the left button at a point of a widget (or of its window).
    static void Clique(QObject *cible, QPoint local, QPoint global, Qt::MouseButton b = Qt::LeftButton)
    {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(cible, new QMouseEvent(t, local, global, b, t == QEvent::MouseButtonPress ? b : Qt::NoButton,
                                                               Qt::NoModifier));
    }
    static QPoint Centre(QWidget *w) { return w->rect().center(); }

    std::unique_ptr<TFenPrinc> fen;
    QToolButton *annuler = nullptr;
    std::unique_ptr<QWidget> autres;
    QPushButton *bouton = nullptr;
    QLineEdit *saisie = nullptr;
    int clics = 0;
};

TEST_F(TravailLongTest, ShowsWhatRunsAndPutsTheBarBackAfter)
{
    fen->Etat().Progression()->setRange(0, 200);
    {
        talmer::test::DialoguesTest dialogues;
        TravailLong travail(QStringLiteral("Calcul des spécificités chronologiques…"));
        EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul des spécificités chronologiques…"));
        EXPECT_TRUE(annuler->isVisible());
        EXPECT_TRUE(annuler->isEnabled());
        fen->Etat().Progression()->setMaximum(400);
        for (int i = 0; i < 3; ++i)
            PasProgression2(0);
        EXPECT_EQ(fen->Etat().Progression()->value(), 6);
        travail.FixeResultat(QStringLiteral("Spécificités chronologiques : 3 lignes"));
    }
    EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Spécificités chronologiques : 3 lignes"));
    EXPECT_EQ(fen->Etat().Progression()->value(), 0);
    EXPECT_EQ(fen->Etat().Progression()->maximum(), 200);
    EXPECT_FALSE(annuler->isVisible());

    // Work that cannot be stopped shows no button, and Escape does not stop it.
    {
        TravailLong travail(QStringLiteral("Chargement des données"), false);
        EXPECT_FALSE(annuler->isVisible());
        AppuieEchap(saisie);
        RafraichitEcran();
        EXPECT_FALSE(travail.InterruptionDemandee());
        EXPECT_NO_THROW(PasProgression(0));
    }
    EXPECT_EQ(fen->Etat().TexteStatut(), QString());
}

TEST_F(TravailLongTest, TheNoticeOfStoppedWorkGoesWhenOtherWorkStarts)
{
    const auto interromps = [&] {
        TravailLong travail(QStringLiteral("Calcul"));
        travail.FixeResultat(QStringLiteral("Résultat"));
        AppuieEchap(saisie);
        RafraichitEcran();
        EXPECT_FALSE(travail.Execute([] { PasProgression(0); }));
    };
    interromps();
    EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul interrompu"));
    RafraichitEcran();
    EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul interrompu"));
    // Work without a status text of its own (a window that computes under the hourglass).
    {
        Occupation occupation;
        EXPECT_EQ(fen->Etat().TexteStatut(), QString());
    }
    EXPECT_EQ(fen->Etat().TexteStatut(), QString());

    // Stopped inside other work: the notice shows once it is over, and stays.
    {
        Occupation occupation;
        interromps();
        Occupation dedans;
        EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul interrompu"));
    }
    EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul interrompu"));
    // The next long work shows its own text; what it leaves is not cleared by the work after.
    {
        TravailLong travail(QStringLiteral("Calcul des segments répétés"), false);
        EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul des segments répétés"));
        travail.FixeResultat(QStringLiteral("12 segments"));
    }
    {
        Occupation occupation;
        EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("12 segments"));
    }
}

TEST_F(TravailLongTest, ARequestAfterTheLastStepStillDiscardsTheResultUnlessItIsInPlace)
{
    for (const TravailLong::Fin fin : {TravailLong::Fin::Verifiee, TravailLong::Fin::Gardee}) {
        const bool gardee = fin == TravailLong::Fin::Gardee;
        bool fini;
        {
            TravailLong travail(QStringLiteral("Calcul"));
            fini = travail.Execute(
                [&] {
                    PasProgression(0);
                    // Made once the last step has repainted, and read by nothing else.
                    AppuieEchap(saisie);
                },
                fin);
        }
        EXPECT_EQ(fini, gardee);
        EXPECT_EQ(fen->Etat().TexteStatut(), gardee ? QString() : QStringLiteral("Calcul interrompu"));
    }
}

TEST_F(TravailLongTest, TheNoticeOfStoppedWorkGoesWithTheNextCommand)
{
    struct Cas {
        const char *quoi;
        std::function<void()> geste;
        bool efface;
    };
    const Cas cas[] = {
        {"Escape again", [&] { AppuieEchap(saisie); }, false},
        {"a click on the status bar, where the cancel button was",
         [&] { Clique(fen->statusBar(), Centre(fen->statusBar()), fen->statusBar()->mapToGlobal(Centre(fen->statusBar()))); },
         false},
        {"a click on a button", [&] { Clique(bouton, Centre(bouton), bouton->mapToGlobal(Centre(bouton))); }, true},
        {"a key typed",
         [&] {
             QCoreApplication::postEvent(saisie, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
         },
         true},
    };
    for (const Cas &c : cas) {
        {
            TravailLong travail(QStringLiteral("Calcul"));
            AppuieEchap(saisie);
            EXPECT_FALSE(travail.Execute([] { PasProgression(0); })) << c.quoi;
        }
        ASSERT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul interrompu")) << c.quoi;
        c.geste();
        TraiteEvenements();
        EXPECT_EQ(fen->Etat().TexteStatut(), c.efface ? QString() : QStringLiteral("Calcul interrompu")) << c.quoi;
        fen->Etat().EffaceInterruption();
    }
    // Once gone, later input changes nothing.
    fen->Etat().AfficheStatut(QStringLiteral("Prêt"));
    Clique(bouton, Centre(bouton), bouton->mapToGlobal(Centre(bouton)));
    TraiteEvenements();
    EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Prêt"));
}

// The animations that run under a widget (the style's own among them).
int AnimationsEnCours(const QWidget *w)
{
    int n = 0;
    for (const QAbstractAnimation *a : w->findChildren<QAbstractAnimation *>())
        n += a->state() == QAbstractAnimation::Running ? 1 : 0;
    return n;
}

TEST_F(TravailLongTest, NothingAnimatesOnceTheWorkIsOverAndTheStatusIsPaintedWholeAtItsStart)
{
    // The status panel as it is painted.
    struct Peintures : QObject {
        int largeur = -1;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                largeur = static_cast<QWidget *>(o)->width();
            return false;
        }
    } peintures;
    QLabel *statut = fen->findChild<QLabel *>(QStringLiteral("Statut"));
    ASSERT_NE(statut, nullptr);
    statut->installEventFilter(&peintures);
    QProgressBar *barre = fen->Etat().Progression();
    {
        const QString texte = QStringLiteral("Analyse des correspondances : calcul des facteurs… 12 s");
        TravailLong travail(texte);
        // No event handled since: what shows is what the start painted.
        EXPECT_EQ(statut->text(), texte);
        EXPECT_GE(peintures.largeur, statut->fontMetrics().horizontalAdvance(texte));
        travail.FixeIndetermine();
        for (int i = 0; i < 3; ++i) {
            barre->repaint();
            RafraichitEcran();
        }
        // The style animates the busy bar (so the check below means something).
        EXPECT_GT(AnimationsEnCours(barre), 0);
    }
    TraiteEvenements();
    for (const QWidget *w : QApplication::allWidgets())
        EXPECT_EQ(AnimationsEnCours(w), 0) << w->metaObject()->className();
    EXPECT_EQ(barre->maximum(), 200);
    statut->removeEventFilter(&peintures);
}

// The bar's clock, driven by the tests below.
std::int64_t heureBarre = 0;
std::int64_t HeureBarre()
{
    return heureBarre;
}

// The status bar's clock for the life of the object, from 0 ms.
struct HorlogeMenee {
    HorlogeMenee()
    {
        heureBarre = 0;
        BarreEtat::FixeHorloge(HeureBarre);
    }
    ~HorlogeMenee() { BarreEtat::FixeHorloge(nullptr); }
    HorlogeMenee(const HorlogeMenee &) = delete;
    HorlogeMenee &operator=(const HorlogeMenee &) = delete;
};

TEST_F(TravailLongTest, ABarNoStepMovesForAWhileShowsActivityUntilTheNextStep)
{
    QProgressBar *barre = fen->Etat().Progression();
    BarreEtat &etat = fen->Etat();
    {
        HorlogeMenee horloge;
        TravailLong travail(QStringLiteral("Calcul"));
        etat.FixeEtendue(0, 400);
        // Before the first step: busy from 0.3 s on, so that it shows within half a second.
        heureBarre = 299;
        RafraichitEcran();
        EXPECT_FALSE(etat.ActiviteAffichee());
        heureBarre = 300;
        RafraichitEcran();
        ASSERT_TRUE(etat.ActiviteAffichee());
        EXPECT_EQ(barre->maximum(), 0);
        // The busy look is painted and animated, not a still frame.
        for (int i = 0; i < 3; ++i) {
            barre->repaint();
            RafraichitEcran();
        }
        EXPECT_GT(AnimationsEnCours(barre), 0);
        // A step soon after it is kept behind it: the look stays half a second, to be seen.
        heureBarre = 700;
        PasProgression2(0);
        EXPECT_TRUE(etat.ActiviteAffichee());
        // The next step after that brings the bar back, both steps shown, nothing animating.
        heureBarre = 800;
        PasProgression2(0);
        EXPECT_FALSE(etat.ActiviteAffichee());
        EXPECT_EQ(barre->maximum(), 400);
        EXPECT_EQ(barre->value(), 4);
        EXPECT_EQ(AnimationsEnCours(barre), 0);
        // After a move: busy again 0.8 s later, so that something moves at least once a second.
        heureBarre = 1599;
        RafraichitEcran();
        EXPECT_FALSE(etat.ActiviteAffichee());
        heureBarre = 1600;
        RafraichitEcran();
        EXPECT_TRUE(etat.ActiviteAffichee());
    }
    EXPECT_FALSE(etat.ActiviteAffichee());
    EXPECT_EQ(barre->maximum(), 200);
    EXPECT_EQ(AnimationsEnCours(barre), 0);
}

TEST_F(TravailLongTest, StepsTooSmallToMoveTheBarByAPixelLeaveItBusy)
{
    QProgressBar *barre = fen->Etat().Progression();
    BarreEtat &etat = fen->Etat();
    ASSERT_GT(barre->width(), 10);
    HorlogeMenee horloge;
    TravailLong travail(QStringLiteral("Écriture"));
    // A hundred steps to the pixel.
    const int pixel = 100;
    etat.FixeEtendue(0, barre->width() * pixel);
    // One pixel filled: the bar has moved.
    for (int i = 0; i < pixel; ++i)
        PasProgression(0);
    ASSERT_EQ(barre->value(), pixel);
    EXPECT_FALSE(etat.ActiviteAffichee());
    const std::int64_t mouvement = heureBarre;
    // Steps every tenth of a second that do not fill another pixel: busy 0.8 s after the move.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(etat.ActiviteAffichee()) << heureBarre;
        heureBarre += 100;
        PasProgression(0);
        RafraichitEcran();
    }
    EXPECT_EQ(heureBarre - mouvement, 800);
    EXPECT_TRUE(etat.ActiviteAffichee());
    // Behind the busy look the steps go on counting; once it has shown half a second, the step
    // that fills another pixel brings the bar back there.
    heureBarre += 500;
    for (int i = 0; i < pixel; ++i)
        PasProgression(0);
    EXPECT_FALSE(etat.ActiviteAffichee());
    EXPECT_EQ(barre->value(), 2 * pixel + 8);
}

TEST_F(TravailLongTest, OnlyTheStopGestureGetsThroughWhileTheWorkRepaints)
{
    struct Cas {
        const char *quoi;
        std::function<void()> geste;
        bool arret;
    };
    // The button takes its place in the status bar once the work has shown it.
    const auto surAnnuler = [this] { return annuler->mapToGlobal(Centre(annuler)); };
    const Cas cas[] = {
        {"a click on another button", [&] { Clique(bouton, Centre(bouton), bouton->mapToGlobal(Centre(bouton))); }, false},
        {"a key typed into a field",
         [&] {
             QCoreApplication::postEvent(saisie, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
         },
         false},
        {"a click beside the cancel button",
         [&] {
             const QPoint a = surAnnuler() + QPoint(0, -60);
             Clique(fen->windowHandle(), fen->mapFromGlobal(a), a);
         },
         false},
        {"a right click on the cancel button", [&] { Clique(annuler, Centre(annuler), surAnnuler(), Qt::RightButton); }, false},
        {"Escape", [&] { AppuieEchap(saisie); }, true},
        {"a click on the cancel button", [&] { Clique(annuler, Centre(annuler), surAnnuler()); }, true},
        {"a click on the cancel button's place in its window",
         [&] { Clique(fen->windowHandle(), fen->mapFromGlobal(surAnnuler()), surAnnuler()); }, true},
    };
    for (const Cas &c : cas) {
        clics = 0;
        saisie->clear();
        int minuteries = 0;
        {
            TravailLong travail(QStringLiteral("Calcul"));
            ASSERT_TRUE(annuler->isVisible()) << c.quoi;
            // What is not the user's input keeps coming: a timer, here.
            QTimer::singleShot(0, [&] { ++minuteries; });
            c.geste();
            RafraichitEcran();
            EXPECT_EQ(travail.InterruptionDemandee(), c.arret) << c.quoi;
            EXPECT_EQ(clics, 0) << c.quoi;
            EXPECT_EQ(saisie->text(), QString()) << c.quoi;
            EXPECT_EQ(minuteries, 1) << c.quoi;
            if (c.arret) {
                EXPECT_FALSE(annuler->isEnabled()) << c.quoi;
                EXPECT_THROW(PasProgression(0), CalculInterrompu) << c.quoi;
                EXPECT_FALSE(travail.Execute([] { PasProgression2(0); })) << c.quoi;
            } else {
                EXPECT_NO_THROW(PasProgression(0)) << c.quoi;
                EXPECT_TRUE(travail.Execute([] { PasProgression2(0); })) << c.quoi;
            }
        }
        EXPECT_EQ(fen->Etat().TexteStatut(), c.arret ? QStringLiteral("Calcul interrompu") : QString()) << c.quoi;
    }

    // Once the work is over, the same input reaches the windows again.
    EXPECT_NO_THROW(InterromptSiDemande());
    Clique(bouton, Centre(bouton), bouton->mapToGlobal(Centre(bouton)));
    QCoreApplication::postEvent(saisie, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    TraiteEvenements();
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(saisie->text(), QStringLiteral("a"));
}


TEST_F(TravailLongTest, ARequestIsTakenAtEveryInstantTheButtonShowsAndOnlyThen)
{
    // Work of ten steps, taken as a whole once done; a two-stage work whose first stage keeps its
    // result (as a segmentation publishes its base) and whose second stage (the load) follows.
    // After the work, what the window does with the result (a table that fills) repaints under
    // the hourglass.
    struct Cas {
        const char *quoi;
        TravailLong::Fin fin;
        bool deuxEtapes;
    };
    const Cas cas[] = {
        {"the result discarded after its last step", TravailLong::Fin::Verifiee, false},
        {"the result in place once computed", TravailLong::Fin::Gardee, false},
        {"a stage whose result stays, then the next", TravailLong::Fin::Gardee, true},
    };
    for (const Cas &c : cas) {
        QString statut;
        const auto lance = [&] {
            bool fini;
            {
                TravailLong travail(QStringLiteral("Calcul"));
                const auto calcul = [] {
                    for (int i = 0; i < 10; ++i)
                        PasProgression(0);
                };
                fini = travail.Execute(calcul, c.fin);
                if (fini && c.deuxEtapes) {
                    travail.Poursuit(QStringLiteral("Suite"));
                    fini = travail.Execute(calcul);
                }
            }
            statut = fen->Etat().TexteStatut();
            Occupation remplissage;
            for (int i = 0; i < 3; ++i)
                RafraichitEcran();
            return fini;
        };
        int passes = 0;
        {
            talmer::test::Instants compte(annuler, 0, [] {});
            ASSERT_TRUE(lance()) << c.quoi;
            passes = compte.Passes();
        }
        ASSERT_GE(passes, 10) << c.quoi;
        bool arretsVus = false, tardifsVus = false;
        for (int k = 1; k <= passes + 1; ++k) {
            const bool clic = k % 2 == 0;
            talmer::test::Instants instants(annuler, k, [&] {
                if (clic)
                    Clique(annuler, Centre(annuler), annuler->mapToGlobal(Centre(annuler)));
                else
                    AppuieEchap(saisie);
            });
            const bool fini = lance();
            TraiteEvenements();
            SCOPED_TRACE(std::string(c.quoi) + ", pass " + std::to_string(k) + (clic ? ", a click" : ", Escape"));
            // Read while the button showed: the work stops; read once it was gone (or after the
            // work): it is dropped and the work keeps its result.
            EXPECT_EQ(fini, !instants.LuBoutonVisible());
            EXPECT_EQ(statut, fini ? QString() : QStringLiteral("Calcul interrompu"));
            EXPECT_FALSE(annuler->isVisible());
            (instants.LuBoutonVisible() ? arretsVus : tardifsVus) = true;
            fen->Etat().EffaceInterruption();
        }
        EXPECT_TRUE(arretsVus && tardifsVus) << c.quoi;
    }
}

} // namespace
