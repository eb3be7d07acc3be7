/*
 * Collects a specificity run's parameters in three dialogs and starts the runs they lead to.
 * DialogueParamSpec lays out the threshold and minimum-frequency spin boxes in corps_; each
 * subclass appends its own controls, then calls AjouteBoutons so that OK reaches its virtual Ok().
 * The two OK handlers store the values on the Partition, run the computation through
 * CalculeAvecProgression under a TravailLong, and hand the resulting PrimSpec to a new top-level
 * TFenSpecGrp kept in liste_. The free functions read the parts' checked and selected flags, and
 * the evolutive run rewrites them, which its caller saves beforehand with GardeDrapeaux.
 */
#include "windows/specificites/paramspec.h"

#include "windows/commun/textes_longs.h"
#include "windows/specificites/drapeaux.h"
#include "windows/specificites/fenspecgrp.h"

#include "engine/charg1.h"
#include "engine/partition.h"
#include "engine/primspec.h"

#include "services/affichage.h"
#include "services/dialogues.h"
#include "services/parametres.h"
#include "services/translation.h"
#include "shell/barre_etat.h"
#include "shell/occupation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <exception>
#include <functional>

namespace talmer {

// --- Runs ---------------------------------------------------------------------------------------

ListesParties ListesDesParties(const Partition &partition)
{
    // With parts A and B checked, reference reads "A, B, " (the last separator kept) and
    // nomsReference holds the two names; a part both checked and selected goes into both lists.
    ListesParties l;
    for (std::int32_t k = 0; k < partition.NbParties(); ++k) {
        if (partition.EstCochee(k)) {
            l.reference += std::string(partition.NomPartie(k)) + ", ";
            l.nomsReference.emplace_back(partition.NomPartie(k));
        }
        if (partition.EstSelectionnee(k)) {
            l.selection += std::string(partition.NomPartie(k)) + ", ";
            l.nomsSelection.emplace_back(partition.NomPartie(k));
        }
    }
    return l;
}

QString BulleLibellesSpec(const QStringList &reference, const QStringList &selection)
{
    constexpr int Colonnes = 100, Lignes = 30;
    // The two titles take a line each; the selected parts at most half of the rest, the checked
    // parts what the selected ones leave.
    const int lignesListes = Lignes - 2;
    const QString selectionnees = NomsInfobulle(selection, Colonnes, lignesListes / 2);
    // Counted after layout rather than taken as 14: a selection laid out on 3 lines (two newlines)
    // leaves the reference 28 − 3 = 25 lines, so with the two titles the whole tip stays within
    // 30.
    const int lignesSelection = static_cast<int>(selectionnees.count(QLatin1Char('\n'))) + 1;
    return Traduit("Corpus de référence : ") + QStringLiteral("\n") +
           NomsInfobulle(reference, Colonnes, lignesListes - lignesSelection) + QStringLiteral("\n") +
           Traduit("Parties sélectionnées : ") + QStringLiteral("\n") + selectionnees;
}

std::int32_t PremiereCible(const Partition &partition)
{
    // Scans in part order, so with several parts both checked and selected the lowest index wins;
    // a partition with no parts yields -1.
    for (std::int32_t k = 0; k < partition.NbParties(); ++k)
        if (partition.EstCochee(k) && partition.EstSelectionnee(k))
            return k;
    return -1;
}

std::unique_ptr<PrimSpec> CalculeSpecGroupe(Partition &partition, std::int32_t diviseur, FnProgression pas)
{
    // Built, given its progress callback, then run before it is returned; an exception from
    // Calcule propagates to the caller and the unique_ptr destroys the object.
    auto calcul = std::make_unique<PrimSpec>(&partition, diviseur);
    calcul->SetProgression(pas);
    calcul->Calcule();
    return calcul;
}

std::unique_ptr<PrimSpec> CalculeSpecEvolutive(Partition &partition, FnProgression pas, std::int32_t *partie)
{
    const std::int32_t i = PremiereCible(partition);
    // Written before the test, so the caller sees -1 when there is no target.
    if (partie)
        *partie = i;
    if (i < 0)
        return nullptr;
    // The reference stops at part i, and the target is part i alone: a part out of the
    // reference must not count in the target's size either. The caller puts the flags back.
    for (std::int32_t k = 0; k < partition.NbParties(); ++k) {
        // Example with five parts and i = 2: parts 3 and 4 are unchecked and parts 0, 1, 3 and 4
        // unselected; parts before i keep their checked flag, whatever it was.
        if (k > i)
            partition.Coche(k, false);
        if (k != i)
            partition.Selectionne(k, false);
    }
    auto calcul = std::make_unique<PrimSpec>(&partition, 1);
    calcul->SetProgression(pas);
    calcul->Calcule();
    return calcul;
}

QString MessageSansCible()
{
    return Traduit("Aucune partie n'est à la fois cochée et sélectionnée : il n'y a rien à calculer.");
}

namespace {

// Runs a specificity computation with the bar stepping by 1 from 0; false, the user told why
// when it failed, when no list came out (stopped by the user, or failed).
bool CalculeAvecProgression(QWidget *parent, const QString &statut, const std::function<void()> &calcul)
{
    // The bar steps by one per progress call; with no status bar the step is simply not set and
    // the run still goes on.
    if (BarreEtat *f = BarreEtatProgramme())
        f->FixePas(1);
    QString echec;
    bool fini = false;
    {
        // The TravailLong is destroyed when this block closes, before any error dialog opens.
        TravailLong travail(statut);
        try {
            fini = travail.Execute(calcul);
        } catch (const std::exception &e) {
            echec = QString::fromLocal8Bit(e.what());
        }
    }
    if (!echec.isEmpty()) {
        LesDialogues().message(parent, QStringLiteral("Talmer3"), Traduit("Le calcul des spécificités a échoué : %1").arg(echec),
                               BoutonsMessage::Ok, IconeMessage::Erreur);
        return false;
    }
    // With no error, Execute's result decides, so a run that did not finish returns false with no
    // dialog.
    return fini;
}


} // namespace

// --- Shared layout ------------------------------------------------------------------------------

DialogueParamSpec::DialogueParamSpec(QWidget *owner, const char *nomSeuil, const char *nomFreqMin)
    : QDialog(owner)
{
    auto *grille = new QGridLayout;
    auto *lbSeuil = new QLabel(QStringLiteral("Seuil de probabilité :"), this);
    lbSeuil->setToolTip(QStringLiteral("Probabilité, en pourcentage, au-dessous de laquelle l'écart "
                                       "d'une fréquence est tenu pour spécifique"));
    auto *lbFreq = new QLabel(QStringLiteral("Fréquence minimale :"), this);
    lbFreq->setToolTip(QStringLiteral("Fréquence totale au-dessous de laquelle un terme n'est pas examiné"));
    seuil_ = new QSpinBox(this);
    // The object names come from each subclass, so each dialog keeps its own control names.
    seuil_->setObjectName(QString::fromLatin1(nomSeuil));
    // 0 to 100 since the threshold is a percentage; the frequency range set below is narrowed to
    // the corpus's highest frequency by the group and diachronic dialogs.
    seuil_->setRange(0, 100);
    freqMin_ = new QSpinBox(this);
    freqMin_->setObjectName(QString::fromLatin1(nomFreqMin));
    freqMin_->setRange(1, INT_MAX);
    grille->addWidget(lbSeuil, 0, 0);
    grille->addWidget(lbFreq, 0, 1);
    grille->addWidget(seuil_, 1, 0);
    grille->addWidget(freqMin_, 1, 1);
    // Passing this installs corps_ as the dialog's layout; subclasses add their controls to it
    // before AjouteBoutons so the buttons come last.
    corps_ = new QVBoxLayout(this);
    corps_->addLayout(grille);
}

void DialogueParamSpec::AjouteBoutons(const char *nomOk, const char *nomAnnuler)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::fromLatin1(nomOk));
    // Default button, so Enter in a spin box triggers OK.
    ok->setDefault(true);
    auto *annuler = new QPushButton(QStringLiteral("Annuler"), this);
    annuler->setObjectName(QString::fromLatin1(nomAnnuler));
    auto *boutons = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    boutons->addStretch(1);
    boutons->addWidget(ok);
    boutons->addWidget(annuler);
    corps_->addLayout(boutons);
    // Through a lambda to the virtual Ok(), so TFenParamSpec and TFenParamSpecDiac run their own
    // handler while TFenParamSpecTot keeps the base accept().
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
}

// --- Group specificities ------------------------------------------------------------------------

TFenParamSpec::TFenParamSpec(QWidget *owner, Partition *partition)
    : DialogueParamSpec(owner, "CSpinEdit1", "CSpinEdit2"), partition_(partition)
{
    setObjectName(QStringLiteral("FenParamSpec"));
    setWindowTitle(QStringLiteral("Paramétrage du calcul des spécificités"));
    AjouteBoutons("BtnOK", "BtnCancel");
    SpinSeuil()->setValue(5);
    const charg1 *base = partition_ ? partition_->Base() : nullptr;
    SpinFreqMin()->setRange(1, base ? base->Fmax() : 1);
    // Set after the range, so QSpinBox clamps it: a corpus whose highest frequency is 7 shows 7,
    // and with no partition or base (range 1 to 1) it shows 1.
    SpinFreqMin()->setValue(10);
    // Translation runs last, once every control exists.
    TraduitComposants(this);
}

void TFenParamSpec::BtnOKClick()
{
    // No partition: the dialog closes as rejected without computing.
    if (partition_ == nullptr)
        return reject();
    // Names read from the flags as they stand at OK, for the list's labels and hint.
    const ListesParties listes = ListesDesParties(*partition_);
    // Stored before the run, which reads its parameters from the partition.
    partition_->FixeSeuil(SpinSeuil()->value());
    partition_->FixeFreqMin(SpinFreqMin()->value());
    hide();
    std::unique_ptr<PrimSpec> calcul;
    // A failed or stopped run rejects the dialog and opens no list.
    if (!CalculeAvecProgression(parentWidget(), Traduit("Calcul des spécificités…"), [&] {
            calcul = CalculeSpecGroupe(*partition_, NbEtiquettes(), PasProgression);
        }))
        return reject();
    {
        // The Occupation lasts while the list window is built and shown.
        Occupation occupation;
        // No parent, so the list is its own top-level window; liste_, a QPointer, turns null if
        // that window is destroyed.
        auto *liste = new TFenSpecGrp(nullptr, std::move(calcul));
        const QString corpRef = Traduit("Corpus de référence : ");
        const QString parties = Traduit("Parties sélectionnées : ");
        const QString reference = EnUnicode(listes.reference), selection = EnUnicode(listes.selection);
        // The labels show the joined strings with their trailing separator; the hint is built from
        // the names one by one.
        liste->FixeLibelles(corpRef + reference, parties + selection);
        QStringList nomsReference, nomsSelection;
        for (const std::string &nom : listes.nomsReference)
            nomsReference.push_back(EnUnicode(nom));
        for (const std::string &nom : listes.nomsSelection)
            nomsSelection.push_back(EnUnicode(nom));
        liste->FixeBulleLibelles(BulleLibellesSpec(nomsReference, nomsSelection));
        liste_ = liste;
        liste->Affiche();
    }
    // Accepted only once the list is showing.
    accept();
}

// --- Evolutive specificities --------------------------------------------------------------------

TFenParamSpecDiac::TFenParamSpecDiac(QWidget *owner, Partition *partition)
    : DialogueParamSpec(owner, "CSpinEdit1", "CSpinEdit2"), partition_(partition)
{
    setObjectName(QStringLiteral("FenParamSpecDiac"));
    setWindowTitle(QStringLiteral("Paramètrage des calculs des spécificités diachroniques"));
    // Both boxes start checked and sit above the buttons, being added to corps_ before
    // AjouteBoutons.
    chkSpEvl_ = new QCheckBox(QStringLiteral("Calculer les accroissements spécifiques"), this);
    chkSpEvl_->setObjectName(QStringLiteral("ChkSpEvl"));
    chkSpEvl_->setChecked(true);
    chkSpChr_ = new QCheckBox(QStringLiteral("Calculer les spécificités chronologiques"), this);
    chkSpChr_->setObjectName(QStringLiteral("ChkSpChr"));
    chkSpChr_->setChecked(true);
    corps_->addWidget(chkSpEvl_);
    corps_->addWidget(chkSpChr_);
    AjouteBoutons("BitBtnOK", "BitBtnCancel");
    SpinSeuil()->setValue(5);
    const charg1 *base = partition_ ? partition_->Base() : nullptr;
    SpinFreqMin()->setRange(1, base ? base->Fmax() : 1);
    SpinFreqMin()->setValue(10);
    TraduitComposants(this);
}

void TFenParamSpecDiac::BitBtnOKClick()
{
    // Accepted without storing the parameters, so the chronological choice is left to the caller.
    if (partition_ == nullptr || !chkSpEvl_->isChecked())
        return accept();
    partition_->FixeSeuil(SpinSeuil()->value());
    partition_->FixeFreqMin(SpinFreqMin()->value());
    // Checked before hiding, so the warning shows over the dialog.
    if (PremiereCible(*partition_) < 0) {
        LesDialogues().message(this, windowTitle(), MessageSansCible(), BoutonsMessage::Ok, IconeMessage::Exclamation);
        // The chronological specificities need no target part: they may still be computed.
        return chkSpChr_->isChecked() ? accept() : reject();
    }
    // Out of the way of the main window's cancel button while the work runs.
    hide();
    // Receives the target part's index through CalculeSpecEvolutive.
    std::int32_t partie = -1;
    std::unique_ptr<PrimSpec> calcul;
    // The run limits the flags to part i; they come back once the list is made (or the run
    // fails), so that the list, its chip and the groups dragged from it take part i's colour.
    GardeDrapeaux garde(*partition_);
    // Stopped by the user: the chronological run that would follow does not start either.
    if (!CalculeAvecProgression(parentWidget(), Traduit("Calcul des spécificités évolutives…"), [&] {
            calcul = CalculeSpecEvolutive(*partition_, PasProgression, &partie);
        }))
        return reject();
    {
        Occupation occupation;
        auto *liste = new TFenSpecGrp(nullptr, std::move(calcul));
        // The first label names the single target part; the second is left empty.
        liste->FixeLibelles(Traduit("Partie : ") + EnUnicode(partition_->NomPartie(partie)), QString());
        liste->setWindowTitle(Traduit("Spécifs évolutives - ") + EnUnicode(partition_->NomPartition()));
        liste_ = liste;
        liste->Affiche();
    }
    // Put back only after the list is built and shown, then the dialog is accepted.
    garde.Restaure();
    accept();
}

// --- Specificities per part ---------------------------------------------------------------------

TFenParamSpecTot::TFenParamSpecTot(QWidget *owner) : DialogueParamSpec(owner, "CSSeuil", "CSFreqMin")
{
    setObjectName(QStringLiteral("FenParamSpecTot"));
    setWindowTitle(QStringLiteral("Paramètres"));
    chkCorpRef_ = new QCheckBox(QStringLiteral("Resteindre le corpus aux parties cochées"), this);
    chkCorpRef_->setObjectName(QStringLiteral("ChkCorpRef"));
    corps_->addWidget(chkCorpRef_);
    // Sets no initial value or narrowed range on the spin boxes and has no OK override, so OK
    // simply accepts.
    AjouteBoutons("BitBtn1", "BitBtn2");
}

} // namespace talmer
