// Opening, segmenting and closing the corpus base: the checks and questions before anything is
// written, the load or the segmentation with its progress, and the one base kept open with the
// repeated-segment computations attached to it. The main window builds the base's workspace when
// it hears baseChargee and takes it down when it hears fermetureBase.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BarreEtat;
class QWidget;
class SegRep;
class TravailLong;
class charg1;

// What the repeated-segment set-up dialog returns when confirmed.
struct ParametresSegmentsRepetes {
    std::set<std::int32_t> delimiteurs; // entity numbers of the checked delimiters
    std::int32_t editForme = 0;         // first value given to CalcSegRep
    std::int32_t freqMin = 2;           // minimum frequency of a segment
};

// The file a text to segment is chosen with; empty when cancelled. By default a plain open dialog
// for .txt and .doc files; the corpus-open dialog (with corpus building) replaces it.
using ChoixTexte = std::function<QString(QWidget *parent)>;

class OuvertureBase : public QObject {
    Q_OBJECT
public:
    // `fenetre`: the window its dialogs belong to; `etat`: the status bar its work reports in;
    // `accepteRemplacement`: asked before the open base and its work are replaced (false: nothing
    // is done).
    OuvertureBase(QWidget *fenetre, BarreEtat &etat, std::function<bool()> accepteRemplacement);
    ~OuvertureBase() override;

    // The open base (null while none is).
    charg1 *Base() const { return base_.get(); }

    // "Ouvrir": a parameter file chosen in a dialog, then OuvreBase.
    void ChoisitEtOuvre();
    // "Segmenter": a text chosen (FixeChoixTexte), then SegmenteTexte.
    void ChoisitEtSegmente();
    void FixeChoixTexte(ChoixTexte choix) { choixTexte_ = std::move(choix); }

    // Opens the base whose parameter file is given; the open one is replaced only on success.
    // False when nothing was opened (cancelled, or an error the user was told about).
    bool OuvreBase(const QString &cheminPar);
    // Checks the keys of a text, asks for the delimiters, segments it and opens the new base.
    bool SegmenteTexte(const QString &cheminTexte);
    // The command line's file (arguments after the program's name; the first is a whole path).
    void OuvreLigneDeCommande(const QStringList &arguments);
    // Closes everything that refers to the open base (fermetureBase), then frees it.
    void FermeBase();

    // Computes the repeated segments of the open base and attaches them in its place of the
    // earlier ones (segmentsRemplaces), which stay alive for the lists made from them until the
    // base goes. Null when the user stopped the work or no segment was found (the user told).
    SegRep *CalculeSegments(const ParametresSegmentsRepetes &parametres);

signals:
    // The open base is about to be closed (replaced by another, or the program ends): whatever
    // refers to it lets it go now.
    void fermetureBase(charg1 *base);
    // A base loaded from the parameter file `chemin` is in place: its workspace is built now.
    void baseChargee(charg1 *base, const QString &chemin);
    // The base is open, its workspace built.
    void baseOuverte(charg1 *base);
    // The open base was closed and none took its place (its files were replaced by a
    // segmentation whose base was not loaded).
    void baseFermee();
    // A new computation of the open base's repeated segments has been attached in place of
    // `anciens` (null at the first): segment numbers (Nbart+1+k) now name its segments.
    void segmentsRemplaces(charg1 *base, const SegRep *anciens, const SegRep &nouveaux);

private:
    // A base loaded (or not) as a stage of long work.
    struct Chargement {
        std::unique_ptr<charg1> base;
        int code = 0;       // the loader's code
        bool fini = false;  // false: stopped by the user
    };
    bool OuvreBaseSansDemander(const QString &cheminPar);
    // Loads the base of the parameter file `chemin` (absolute, in the current directory) within
    // `travail`.
    Chargement Charge(TravailLong &travail, const QString &chemin);
    // Once the work is over: puts the loaded base in the place of the open one, or tells the user
    // why not. `ouverteRemplacee`: the open base's files are no longer its own (a segmentation
    // has just written the new base over them), so it cannot stay open whatever happened.
    bool Installe(Chargement chargement, const QString &chemin, bool ouverteRemplacee);
    // True when the files of the open base are the ones a base of parameter file `cheminPar`
    // would have (the same folder and name).
    bool FichiersDeLOuverte(const QString &cheminPar) const;
    bool ChangeDossierCourant(const QString &dossier);
    // Whenever a base is open, the current folder is its folder: an opening or a segmentation
    // that changed it and then failed or was cancelled goes back there; with no base open, to
    // `siAucuneBase` (nothing when empty).
    void RetablitDossierCourant(const QString &siAucuneBase);
    // A UTF-8 text: offers to convert it into a new file, which then replaces `chemin`. False
    // when the user cancelled or the conversion failed (the user was told).
    bool ProposeConversionUtf8(QString &chemin);
    // True, the user told, when the text holds no word form with these delimiters.
    bool RefuseTexteSansForme(const QString &chemin, const std::string &delimiteurs);

    QWidget *fenetre_;
    BarreEtat &etat_;
    std::function<bool()> accepteRemplacement_;
    ChoixTexte choixTexte_;
    std::unique_ptr<charg1> base_;
    QString cheminBase_;  // the open base's parameter file, absolute
    std::vector<std::unique_ptr<SegRep>> segmentsBase_;
};

// The message of a failed load: "Erreur " followed by the text of the loader's code.
QString MessageErreurChargement(int code);
