// The main window's status bar: the progress bar that long work steps (with the button beside it
// that stops the work that can be stopped), the text that says what runs, and the open base's
// path. The engine's long computations step it through the progress callbacks below.
#pragma once

#include <QString>

#include <cstdint>

class QLabel;
class QProgressBar;
class QStatusBar;

class BarreEtat {
public:
    // Builds its panels into `barre` (the main window's) and becomes the program's status bar.
    explicit BarreEtat(QStatusBar *barre);
    ~BarreEtat();
    BarreEtat(const BarreEtat &) = delete;
    BarreEtat &operator=(const BarreEtat &) = delete;

    // Steps the bar by n; past its end it starts over from the beginning.
    void AvanceProgression(int n);
    // Puts the bar at `position` (within its range).
    void FixeProgression(int position);
    // The bar's range, for the work that steps it.
    void FixeEtendue(int minimum, int maximum);
    // The step of PasProgression (1 at start).
    void FixePas(int pas) { pas_ = pas; }
    int Pas() const { return pas_; }
    QProgressBar *Progression() const { return progression_; }
    // Where the steps have brought the bar, also while it shows activity in place of it.
    int Position() const;

    // What runs, or the result of what ran.
    void AfficheStatut(const QString &texte);
    QString TexteStatut() const;
    // "Calcul interrompu": the work the user stopped. The notice stays until the user's next
    // command (a click or a key anywhere but on the status bar, Escape aside, which the user may
    // still be pressing to stop that work) or other work starts (EffaceInterruption, when the
    // hourglass comes up for it).
    void AfficheInterruption();
    void EffaceInterruption();
    // The bar shows activity without a measure (true), or its measure again (false): out of its
    // busy look, nothing animates it any more.
    void FixeIndetermine(bool indetermine);
    // Long work with the bar starts, or ends (they nest). While it runs, a bar that has not
    // visibly moved for a while (0.3 s from the start, 0.8 s after it last moved: with the work
    // looking in at least every 0.2 s, the user sees it move within half a second of the start
    // and then at least once a second) shows activity (Surveille, at each repaint). A step too
    // small to move the bar by a pixel is no move. Once shown, the busy look stays at least half
    // a second, so that it is seen; the steps that come meanwhile are kept and shown after it.
    void DebutTravail();
    void FinTravail();
    void Surveille();
    // True while the bar shows activity in place of its measure, waiting for a move.
    bool ActiviteAffichee() const { return activite_; }
    // The clock in milliseconds that times the bar's moves (by default a monotonic clock; tests
    // drive it). Null: the default.
    static void FixeHorloge(std::int64_t (*horloge)());
    // Lays out and paints the status bar at once, whatever the events waiting.
    void RepeintMaintenant();
    // The parameter file of the open base.
    void FixeCheminBase(const QString &chemin);
    QString TexteCheminBase() const;

private:
    class FinNotice;

    QStatusBar *barre_ = nullptr;
    QProgressBar *progression_ = nullptr;
    QLabel *statut_ = nullptr;
    QLabel *cheminBase_ = nullptr;
    int pas_ = 1;
    bool interruption_ = false;  // the status text is the notice of stopped work
    bool indetermine_ = false;   // the work itself shows the bar busy
    int travaux_ = 0;            // long work under way
    std::int64_t dernierMouvement_ = -1;  // when the bar last moved, or the work started (ms)
    bool mouvementVu_ = false;   // the bar has moved since the work started
    bool activite_ = false;      // the bar shows activity, waiting for a move
    std::int64_t debutActivite_ = 0;  // when it started to
    int activiteMinimum_ = 0, activiteMaximum_ = 0, activiteValeur_ = 0;  // the bar behind it
    int activitePixels_ = 0;     // the pixels the bar filled when it started to
    // Puts the bar at `position`: a move when it changes the bar by a pixel at least.
    void Place(int position);
    // The filled pixels of the bar at `position` within its measure.
    int Pixels(int minimum, int maximum, int position) const;
    void QuitteActivite();
    FinNotice *finNotice_ = nullptr;  // watches for the command that clears the notice
};

// The status bar of the run (null before the main window has built it and after it is gone).
BarreEtat *BarreEtatProgramme();

// Progress callbacks given to the engine's long computations (their argument is ignored). The
// two steps also let the windows repaint and, in work that can be stopped (TravailLong), throw
// CalculInterrompu once the user has asked to stop: give them only to computations that let it
// through and keep their earlier state.
void PasProgression(std::int32_t);
void PasProgression2(std::int32_t);
void ResetProgress();
void AfficheStatut(const QString &texte);
// The notice of stopped work in the program's status bar.
void AfficheInterruption();
