/*
 * Shows a text's sections as a map of boxes, colours the ones a dropped group of forms reaches,
 * and lets the user select and browse them, with the current section's text in the lower pane.
 * SurfaceCarte only relays painting, clicks and drops to TFenCarteParag, which keeps the shared
 * state: `donnees_` (per-section touch, specificity, second-group marks and selection flags, plus
 * the current section), the layout `disposition_`, and `touchees_`, the touched sections in
 * increasing order used to jump between occurrences. Any change to the box size or partition goes
 * through AjusteTaille. Any change to the data ends in `surface_->update()` so the next paint
 * reads it. Selections, report pages, map images and sectional specificities are all built from
 * that same state.
 */
#include "windows/sections/fencarteparag.h"

#include "engine/charg1.h"
#include "engine/partition.h"
#include "engine/section.h"
#include "engine/tgen.h"
#include "platform/qt/ecriture_sure.h"
#include "services/affichage.h"
#include "services/corpus_registry.h"
#include "services/dialogues.h"
#include "services/jeu_affichage.h"
#include "services/parametres.h"
#include "services/rapport.h"
#include "services/translation.h"
#include "services/utilitaires.h"
#include "shell/barre_etat.h"
#include "shell/dragobjects.h"
#include "shell/droptarget.h"
#include "shell/fenprinc.h"
#include "shell/occupation.h"
#include "windows/commun/choixcouleur.h"
#include "windows/commun/vuehtml.h"
#include "windows/sections/coloration.h"
#include "windows/sections/dialogues_carte.h"
#include "windows/sections/pages_sections.h"
#include "windows/sections/selection_fichier.h"
#include "windows/sections/specifs_sections.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace talmer {

namespace {

// The largest picture height a JPEG file can hold, as the report's encoder is set up.
constexpr int HauteurJpegMax = 65500;

// What makes a map shorter, for the map too tall for its picture: smaller boxes (while they can
// be), no partition (its headings take rows of their own), fewer sections.
const char *ConseilCarteTropHaute(bool boitesReductibles, bool avecPartition)
{
    // The advice depends on what can still shrink the map. Example: boxes above their minimum and
    // a partition shown gives the first, fullest text; neither gives only the advice on
    // delimiters.
    if (boitesReductibles && avecPartition)
        return "Réduisez la taille des boîtes, retirez la partition ou choisissez moins de délimiteurs.";
    if (boitesReductibles)
        return "Réduisez la taille des boîtes ou choisissez moins de délimiteurs.";
    if (avecPartition)
        return "Retirez la partition ou choisissez moins de délimiteurs.";
    return "Choisissez moins de délimiteurs.";
}

// Not auto-raised, so each button keeps its frame while idle.
QToolButton *Bouton(QWidget *parent, const QString &texte, const QString &bulle)
{
    auto *b = new QToolButton(parent);
    b->setText(texte);
    b->setToolTip(bulle);
    b->setAutoRaise(false);
    return b;
}

// The colour goes to the Window role, which a frame filled with its own background (set in
// ConstruitInterface) paints over its whole area.
void ColorePastille(QFrame *f, const QColor &couleur)
{
    QPalette p = f->palette();
    p.setColor(QPalette::Window, couleur);
    f->setPalette(p);
}

// The application's button colour is what a swatch shows when no group is applied or after
// Effacer.
QColor CouleurDeRepos()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

// ------------------------------------------------------------------------------------------------

SurfaceCarte::SurfaceCarte(TFenCarteParag *carte) : QWidget(carte), carte_(carte)
{
    // Drops are accepted on the surface itself, since the drag events below are what hand them to
    // the window.
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void SurfaceCarte::paintEvent(QPaintEvent *event)
{
    QPainter peintre(this);
    // Layout, data and labels are read from the window at every paint, so any change shows at the
    // next update(). DessineCarte also gets the exposed rectangle of this event.
    DessineCarte(peintre, carte_->Disposition(), carte_->Donnees(), carte_->Etiquettes(), event->rect());
}

void SurfaceCarte::mousePressEvent(QMouseEvent *event)
{
    // The surface is resized to the layout in AjusteTaille, so its own coordinates are the
    // layout's coordinates, as SectionAuPoint expects.
    carte_->Presse(event->position().toPoint(), event->modifiers());
}

void SurfaceCarte::dragEnterEvent(QDragEnterEvent *event)
{
    // The same test runs on entering and again at each move, so the cursor shows a refusal over
    // the map for data of another base or of another kind.
    if (carte_->AccepteDepot(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SurfaceCarte::dragMoveEvent(QDragMoveEvent *event)
{
    if (carte_->AccepteDepot(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SurfaceCarte::dropEvent(QDropEvent *event)
{
    // The data is checked again on the drop itself before anything is built from it.
    if (!carte_->AccepteDepot(event->mimeData())) {
        event->ignore();
        return;
    }
    carte_->Depose(event->mimeData(), event->modifiers());
    event->acceptProposedAction();
}

void ComboParties::showPopup()
{
    // The hook runs before the list opens, so ChargeParts rebuilds it at each opening and it
    // includes partitions made since the last one.
    if (avantOuverture)
        avantOuverture();
    QComboBox::showPopup();
}

OuvreSpecifsSections &FabriqueSpecifsSections()
{
    // A single function-local object shared by every map, created on first use. It can stay empty,
    // which LanceSpecifs tests before calling it.
    static OuvreSpecifsSections fabrique;
    return fabrique;
}

// ------------------------------------------------------------------------------------------------

TFenCarteParag::TFenCarteParag(TFenPrinc *fenPrinc, Section &section, charg1 &base, QWidget *parent)
    : QWidget(parent), fenPrinc_(fenPrinc), section_(section), base_(base), page_(QStringLiteral("t3sec"))
{
    setWindowTitle(Traduit("Visualisation des sections"));
    // The data vectors are sized to the section count before the interface and the first layout,
    // which index them by section.
    donnees_.Dimensionne(section_.NbSections());
    ConstruitInterface();
    ChargeParts();
    // Starts on "<Aucune>" with no partition. AjusteTaille then lays out the boxes without zone
    // headings.
    comboGrp_->setCurrentIndex(0);
    AjusteTaille();
    ActualiseBoutons();
    resize(788, 390);
    // The drop target is created last, once every widget it may deliver to exists.
    cibleDepot_ = std::make_unique<TDropTarget>(this, this);
}

TFenCarteParag::~TFenCarteParag()
{
    // The drop target is released explicitly before the widgets and data it works with are torn
    // down.
    cibleDepot_.reset();
}

std::int32_t TFenCarteParag::NbSections() const
{
    return section_.NbSections();
}

void TFenCarteParag::ConstruitInterface()
{
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto *panneauHaut = new QWidget(this);
    panneauHaut->setFixedHeight(40);
    auto *haut = new QHBoxLayout(panneauHaut);
    haut->setContentsMargins(4, 2, 4, 2);
    trackBar1_ = new QSlider(Qt::Horizontal, panneauHaut);
    trackBar1_->setRange(TailleBoiteMin, TailleBoiteMax);
    trackBar1_->setValue(TailleBoiteInitiale);
    // However narrow the window, the slider keeps a few pixels of travel for each size beside
    // its handle: the window's least width holds that length, so a tiled map never squeezes
    // it down to its handle.
    const int poignee = trackBar1_->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, trackBar1_);
    // The minimum length is the handle plus 4 px per size step. Example: a 20 px handle and sizes
    // 10 steps apart give 60 px minimum and 120 px maximum, since max() keeps at least 120.
    trackBar1_->setMaximumWidth(std::max(120, poignee + 4 * (TailleBoiteMax - TailleBoiteMin)));
    trackBar1_->setMinimumWidth(poignee + 4 * (TailleBoiteMax - TailleBoiteMin));
    lbTailleBoite_ = new QLabel(QString::number(TailleBoiteInitiale), panneauHaut);
    QFont gras = lbTailleBoite_->font();
    gras.setBold(true);
    lbTailleBoite_->setFont(gras);
    lbTailleBoite_->setMinimumWidth(20);
    comboGrp_ = new ComboParties(panneauHaut);
    // The list of partitions is rebuilt only on opening, not as the registry changes.
    comboGrp_->avantOuverture = [this] { ChargeParts(); };
    btnCol_ = Bouton(panneauHaut, QStringLiteral("..."), Traduit("Réglages"));
    chkSeuil_ = new QCheckBox(Traduit("seuillage"), panneauHaut);
    shTgen1_ = new QFrame(panneauHaut);
    shTgenSup_ = new QFrame(panneauHaut);
    // Both swatches are 16×16 boxes that fill their background, so ColorePastille can tint them.
    for (QFrame *f : {shTgen1_, shTgenSup_}) {
        f->setFrameShape(QFrame::Box);
        f->setFixedSize(16, 16);
        f->setAutoFillBackground(true);
        ColorePastille(f, CouleurDeRepos());
    }
    lbTgen1_ = new QLabel(panneauHaut);
    lbTgenSup_ = new QLabel(panneauHaut);
    spfButton_ = Bouton(panneauHaut, Traduit("Spécifs"), Traduit("Spécifs"));
    btnSpfSectTgen_ = Bouton(panneauHaut, QStringLiteral("S+"), Traduit("Spécifs des sections des groupes"));
    btnChargeSelection_ = Bouton(panneauHaut, QStringLiteral("<<"), Traduit("Charger une sélection de section"));
    btnSauveSelection_ = Bouton(panneauHaut, QStringLiteral(">>"), Traduit("Sauver les sections sélectionnées"));
    haut->addWidget(trackBar1_);
    haut->addWidget(lbTailleBoite_);
    haut->addWidget(new QLabel(Traduit("Partition :"), panneauHaut));
    haut->addWidget(comboGrp_);
    haut->addWidget(btnCol_);
    haut->addWidget(chkSeuil_);
    haut->addWidget(shTgen1_);
    haut->addWidget(lbTgen1_);
    haut->addWidget(shTgenSup_);
    haut->addWidget(lbTgenSup_);
    haut->addStretch(1);
    haut->addWidget(spfButton_);
    haut->addWidget(btnSpfSectTgen_);
    haut->addWidget(btnChargeSelection_);
    haut->addWidget(btnSauveSelection_);
    colonne->addWidget(panneauHaut);

    auto *separateur = new QSplitter(Qt::Vertical, this);
    defilement_ = new QScrollArea(separateur);
    defilement_->setBackgroundRole(QPalette::Base);
    // The surface is sized by hand in AjusteTaille. The scroll area scrolls over it when the map
    // is larger than the view.
    surface_ = new SurfaceCarte(this);
    defilement_->setWidget(surface_);
    separateur->addWidget(defilement_);

    auto *panTexte = new QWidget(separateur);
    auto *bas = new QHBoxLayout(panTexte);
    bas->setContentsMargins(0, 0, 0, 0);
    auto *panNav = new QWidget(panTexte);
    auto *nav = new QVBoxLayout(panNav);
    auto *groupeSection = new QGroupBox(Traduit("Section : "), panNav);
    auto *ligneSection = new QHBoxLayout(groupeSection);
    btnSecPrec_ = Bouton(groupeSection, QStringLiteral("<"), Traduit("Section précédente"));
    btnSecSuiv_ = Bouton(groupeSection, QStringLiteral(">"), Traduit("Section suivante"));
    ligneSection->addWidget(btnSecPrec_);
    ligneSection->addWidget(btnSecSuiv_);
    auto *groupeOcc = new QGroupBox(Traduit("Occurrence :"), panNav);
    auto *ligneOcc = new QHBoxLayout(groupeOcc);
    btnOccPrec_ = Bouton(groupeOcc, QStringLiteral("<"), Traduit("Occurrence précédente"));
    btnOccSuiv_ = Bouton(groupeOcc, QStringLiteral(">"), Traduit("Occurrence suivante"));
    ligneOcc->addWidget(btnOccPrec_);
    ligneOcc->addWidget(btnOccSuiv_);
    btnAjouteRap_ = Bouton(panNav, Traduit("&Rapport"), Traduit("Ajouter au rapport"));
    btnEffacer_ = Bouton(panNav, Traduit("Effacer"), Traduit("Réinitialiser"));
    nav->addWidget(groupeSection);
    nav->addWidget(groupeOcc);
    nav->addWidget(btnAjouteRap_);
    nav->addWidget(btnEffacer_);
    nav->addStretch(1);
    texte_ = new VueHtml(panTexte);
    bas->addWidget(panNav);
    bas->addWidget(texte_, 1);
    separateur->addWidget(panTexte);
    // Only the map grows with the window. 243/147 is the starting split between map and text.
    separateur->setStretchFactor(0, 1);
    separateur->setSizes({243, 147});
    colonne->addWidget(separateur, 1);

    connect(trackBar1_, &QSlider::valueChanged, this, &TFenCarteParag::FixeTaille);
    // `activated` fires only on the user's choice, not on the index changes that ChargeParts and
    // Effacer make.
    connect(comboGrp_, &QComboBox::activated, this, &TFenCarteParag::ComboGrpChange);
    connect(chkSeuil_, &QCheckBox::toggled, this, &TFenCarteParag::FixeSeuillage);
    connect(btnCol_, &QToolButton::clicked, this, &TFenCarteParag::BtnColClick);
    connect(spfButton_, &QToolButton::clicked, this, &TFenCarteParag::SpfButtonClick);
    connect(btnSpfSectTgen_, &QToolButton::clicked, this, &TFenCarteParag::BtnSpfSectTgenClick);
    connect(btnChargeSelection_, &QToolButton::clicked, this, &TFenCarteParag::BtnChargeSelectionClick);
    connect(btnSauveSelection_, &QToolButton::clicked, this, &TFenCarteParag::BtnSauveSelectionClick);
    connect(btnSecPrec_, &QToolButton::clicked, this, &TFenCarteParag::BtnSecPrecClick);
    connect(btnSecSuiv_, &QToolButton::clicked, this, &TFenCarteParag::BtnSecSuivClick);
    connect(btnOccPrec_, &QToolButton::clicked, this, &TFenCarteParag::BtnOccPrecClick);
    connect(btnOccSuiv_, &QToolButton::clicked, this, &TFenCarteParag::BtnOccSuivClick);
    connect(btnAjouteRap_, &QToolButton::clicked, this, &TFenCarteParag::BtnAjouteRapClick);
    connect(btnEffacer_, &QToolButton::clicked, this, &TFenCarteParag::BtnEffacerClick);
    TraduitComposants(this);
}

void TFenCarteParag::closeEvent(QCloseEvent *event)
{
    // Closing is refused. The window, or its MDI sub-window when it has one, is only minimized, so
    // the map keeps its groups, selection and layout.
    event->ignore();
    if (auto *sous = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sous->showMinimized();
    else
        showMinimized();
}

// --- Layout ---------------------------------------------------------------------------------------

void TFenCarteParag::AjusteTaille()
{
    // Zone indexes are passed only while a partition is chosen, so Dispose can give its headings
    // rows of their own.
    disposition_ = Dispose(NbSections(), taille_, partition_ ? &indexZones_ : nullptr);
    surface_->resize(disposition_.largeur, disposition_.hauteur);
    surface_->update();
}

void TFenCarteParag::FixeTaille(int taille)
{
    // Sizes from other callers are clamped to the slider's range. Example: 0 becomes
    // TailleBoiteMin.
    taille_ = std::clamp(taille, TailleBoiteMin, TailleBoiteMax);
    // The slider is moved only when it differs. Its valueChanged then re-enters with the same
    // value, which stops here.
    if (trackBar1_->value() != taille_)
        trackBar1_->setValue(taille_);
    lbTailleBoite_->setText(QString::number(taille_));
    AjusteTaille();
}

void TFenCarteParag::FixeSeuillage(bool actif)
{
    // The threshold changes only the colours drawn, not the layout, so a repaint suffices.
    donnees_.seuillage = actif;
    if (chkSeuil_->isChecked() != actif)
        chkSeuil_->setChecked(actif);
    surface_->update();
}

void TFenCarteParag::ChargeParts()
{
    // Signals are blocked so that clearing and refilling do not pass through ComboGrpChange.
    const QSignalBlocker bloque(comboGrp_);
    const int courant = comboGrp_->currentIndex();
    comboGrp_->clear();
    comboGrp_->addItem(Traduit("<Aucune>"));
    if (fenPrinc_) {
        const Corpus &registre = fenPrinc_->Registre();
        for (int k = 0; k < registre.NbPartitions(); ++k) {
            const InfoPartition *e = registre.EntreePartition(k);
            // Registry entries without a partition get no line.
            if (e && e->partition)
                comboGrp_->addItem(EnUnicode(e->partition->NomPartition()));
        }
    }
    // The earlier index is kept within the new list. Example: index 3 with two partitions left
    // gives 3 entries and index 2. The index is kept, not which partition it named.
    comboGrp_->setCurrentIndex(std::clamp(courant, 0, comboGrp_->count() - 1));
}

void TFenCarteParag::ComboGrpChange(int index)
{
    Partition *p = nullptr;
    // Entry 0 is "<Aucune>". Entry k ≥ 1 is looked up as registry entry k-1. Without a main window
    // or entry, the map goes back to no partition.
    if (index >= 1 && fenPrinc_)
        if (const InfoPartition *e = fenPrinc_->Registre().EntreePartition(index - 1))
            p = e->partition;
    ChoisitPartition(p);
}

void TFenCarteParag::ChoisitPartition(Partition *partition)
{
    // A partition of another base has no zones in this text.
    if (partition && partition->Base() != &base_)
        partition = nullptr;
    partition_ = partition;
    // The indexes and labels of any earlier partition are dropped first, so a null partition
    // leaves none behind.
    indexZones_.clear();
    etiquettes_ = {};
    if (partition_) {
        // The map's own indexes: the partition is shared with other windows and maps.
        indexZones_ = IndexZonesCarte(partition_->Zones(), section_.Debuts(), NbSections());
        etiquettes_.cle = EnUnicode(partition_->NomPartition());
        // One label per zone, in zone order, naming the part the zone belongs to. A part with two
        // zones is therefore named twice.
        for (std::int32_t z = 0; z < partition_->NbZones(); ++z)
            etiquettes_.parties.push_back(EnUnicode(partition_->NomPartie(partition_->ZoneNo(z).Partie)));
    }
    // The layout is rebuilt because zone headings change the rows.
    AjusteTaille();
}

// --- Groups ---------------------------------------------------------------------------------------

void TFenCarteParag::AppliqueTgen(std::unique_ptr<Tgen> groupe)
{
    // Takes ownership of the group. `touchees_` is emptied in every case, so occurrence browsing
    // stops until a new group fills it.
    groupe_ = std::move(groupe);
    touchees_.clear();
    if (!groupe_) {
        // Without a group the flags are zeroed but keep their size, one per section.
        std::fill(donnees_.touche.begin(), donnees_.touche.end(), 0);
        std::fill(donnees_.specif.begin(), donnees_.specif.end(), 0);
        donnees_.groupe = false;
        ActualiseBoutons();
        surface_->update();
        return;
    }
    {
        // The Occupation is held only while the sections are coloured, inside this block.
        Occupation occupation;
        ColorationSections c = ColoreSections(section_, *groupe_, base_.Nbocc());
        donnees_.touche = std::move(c.touche);
        donnees_.specif = std::move(c.specif);
    }
    // Filled by increasing section number, the order TouchePrecedente and ToucheSuivante need for
    // their binary searches.
    for (std::int32_t s = 0; s < NbSections(); ++s)
        if (donnees_.touche[static_cast<std::size_t>(s)])
            touchees_.push_back(s);
    donnees_.groupe = true;
    donnees_.couleurGroupe = groupe_->Couleur();
    donnees_.teintes = TeintesDe(groupe_->Couleur());
    surface_->update();
    ActualiseBoutons();
    const QString nom = EnUnicode(groupe_->Nom());
    lbTgen1_->setText(nom);
    lbTgen1_->setToolTip(nom);
    ColorePastille(shTgen1_, CouleurDeValeur(groupe_->Couleur()));
    // The text pane is redrawn for the current section so it reflects the new group.
    AfficheSection(donnees_.courante);
}

void TFenCarteParag::AppliqueTgenSup(std::unique_ptr<Tgen> groupe)
{
    groupeSup_ = std::move(groupe);
    if (groupeSup_) {
        // The second group only marks sections. It adds nothing to `touchees_`, so occurrence
        // browsing still follows the first group.
        donnees_.toucheSup = MarqueSections(section_, *groupeSup_);
        donnees_.groupeSup = true;
        donnees_.couleurSup = groupeSup_->Couleur();
        const QString nom = EnUnicode(groupeSup_->Nom());
        lbTgenSup_->setText(nom);
        lbTgenSup_->setToolTip(nom);
        ColorePastille(shTgenSup_, CouleurDeValeur(groupeSup_->Couleur()));
    } else {
        // Without a second group its marks are zeroed, keeping one entry per section.
        std::fill(donnees_.toucheSup.begin(), donnees_.toucheSup.end(), 0);
        donnees_.groupeSup = false;
    }
    surface_->update();
}

void TFenCarteParag::DeposeForme(std::string_view graphie)
{
    // A spelling unknown to the base gives a negative entity and nothing changes.
    const std::int32_t entite = EntiteDeGraphie(base_, graphie);
    if (entite < 0)
        return;
    // A group of exactly one form, built from the address of that one entity and a count of 1.
    AppliqueTgen(std::make_unique<Tgen>(&base_, &entite, 1, nullptr));
}

bool TFenCarteParag::AccepteDepot(const QMimeData *donnees) const
{
    // Only data GroupeAcceptable can turn into a group of this base is accepted.
    return GroupeAcceptable(donnees, &base_) != nullptr;
}

void TFenCarteParag::Depose(const QMimeData *donnees, Qt::KeyboardModifiers modificateurs)
{
    TTgenDragObject *objet = GroupeAcceptable(donnees, &base_);
    if (!objet)
        return;
    Occupation occupation;
    std::unique_ptr<Tgen> groupe = objet->ConstruitGroupe(&base_, false);
    // Ctrl-drop sets the second group. A plain drop replaces the first.
    if (modificateurs & Qt::ControlModifier)
        AppliqueTgenSup(std::move(groupe));
    else
        AppliqueTgen(std::move(groupe));
}

// --- Selection and browsing --------------------------------------------------------------------------

void TFenCarteParag::Presse(QPoint point, Qt::KeyboardModifiers modificateurs)
{
    const std::int32_t i = SectionAuPoint(disposition_, point.x(), point.y());
    // A click outside every box changes nothing, not even the current section.
    if (i < 0)
        return;
    std::vector<char> &sel = donnees_.selection;
    // Shift marks the run from the clicked box toward the current one, stopping before it.
    // Example: current 5, click 2 marks 2, 3 and 4. With no current section, or a click on it,
    // nothing happens.
    if (modificateurs & Qt::ShiftModifier) {
        const std::int32_t c = donnees_.courante;
        if (c < 0 || c == i)
            return;
        const std::int32_t pas = i < c ? 1 : -1;
        for (std::int32_t s = i; s != c; s += pas)
            sel[static_cast<std::size_t>(s)] = 1;
    } else if (modificateurs & Qt::ControlModifier) {
        // Ctrl toggles the clicked box alone and keeps the rest.
        sel[static_cast<std::size_t>(i)] = !sel[static_cast<std::size_t>(i)];
    } else {
        // A plain click leaves the clicked box as the only selected one.
        std::fill(sel.begin(), sel.end(), 0);
        sel[static_cast<std::size_t>(i)] = 1;
    }
    ChangeCourante(i);
}

void TFenCarteParag::ChangeCourante(std::int32_t i)
{
    donnees_.courante = i;
    ActualiseBoutons();
    surface_->update();
    // Scrolls so the box's centre is visible with a margin of one box on each side. Example: size
    // 10 at (40, 60) asks for (45, 65) with margins 20.
    if (i >= 0) {
        const std::size_t k = static_cast<std::size_t>(i);
        // The layout may not yet hold that section, and then nothing is scrolled.
        if (k < disposition_.x.size())
            defilement_->ensureVisible(disposition_.x[k] + taille_ / 2, disposition_.y[k] + taille_ / 2, taille_ * 2,
                                       taille_ * 2);
    }
    AfficheSection(i);
}

std::int32_t TFenCarteParag::TouchePrecedente() const
{
    // lower_bound finds the first touched section at or after the current one, so the one before
    // it is the last touched section strictly before. Example: {2, 7, 9} with current 7 or 8 gives
    // 2 or 7. With current -1 it gives -1.
    const auto it = std::lower_bound(touchees_.begin(), touchees_.end(), donnees_.courante);
    return it == touchees_.begin() ? -1 : *(it - 1);
}

std::int32_t TFenCarteParag::ToucheSuivante() const
{
    // upper_bound finds the first touched section strictly after the current one. Example: {2, 7,
    // 9} with current 7 gives 9 and current 9 gives -1. With current -1 it gives 2, the first
    // touched section.
    const auto it = std::upper_bound(touchees_.begin(), touchees_.end(), donnees_.courante);
    return it == touchees_.end() ? -1 : *it;
}

void TFenCarteParag::ActualiseBoutons()
{
    // The four buttons follow the current section: each is enabled exactly when it has
    // somewhere to go.
    const std::int32_t c = donnees_.courante;
    // With no current section (-1), "previous" stays off while "next" can go to section 0.
    btnSecPrec_->setEnabled(c > 0);
    btnSecSuiv_->setEnabled(c < NbSections() - 1);
    btnOccPrec_->setEnabled(groupe_ && c > 0 && TouchePrecedente() >= 0);
    btnOccSuiv_->setEnabled(groupe_ && ToucheSuivante() >= 0);
}

void TFenCarteParag::BtnSecSuivClick()
{
    if (donnees_.courante >= NbSections() - 1)
        return;
    ChangeCourante(donnees_.courante + 1);
}

void TFenCarteParag::BtnSecPrecClick()
{
    if (donnees_.courante <= 0)
        return;
    ChangeCourante(donnees_.courante - 1);
}

void TFenCarteParag::BtnOccPrecClick()
{
    if (!groupe_)
        return;
    // Same test as ActualiseBoutons. With nowhere to go, the button is switched off and a beep is
    // the only answer.
    const std::int32_t k = donnees_.courante > 0 ? TouchePrecedente() : -1;
    if (k < 0) {
        btnOccPrec_->setEnabled(false);
        QApplication::beep();
        return;
    }
    ChangeCourante(k);
}

void TFenCarteParag::BtnOccSuivClick()
{
    if (!groupe_)
        return;
    const std::int32_t k = ToucheSuivante();
    if (k < 0) {
        btnOccSuiv_->setEnabled(false);
        QApplication::beep();
        return;
    }
    ChangeCourante(k);
}

void TFenCarteParag::BtnEffacerClick()
{
    // Clears the selection and both groups' marks but keeps the group objects and their flags.
    // Occurrence browsing stops because `touchees_` is empty.
    std::fill(donnees_.selection.begin(), donnees_.selection.end(), 0);
    std::fill(donnees_.touche.begin(), donnees_.touche.end(), 0);
    std::fill(donnees_.toucheSup.begin(), donnees_.toucheSup.end(), 0);
    touchees_.clear();
    {
        // The combo goes back to its first entry without signals, so ComboGrpChange does not run
        // and the partition chosen earlier stays in place.
        const QSignalBlocker bloque(comboGrp_);
        comboGrp_->setCurrentIndex(0);
    }
    lbTgen1_->clear();
    lbTgenSup_->clear();
    ColorePastille(shTgen1_, CouleurDeRepos());
    ColorePastille(shTgenSup_, CouleurDeRepos());
    ActualiseBoutons();
    surface_->update();
    AfficheSection(donnees_.courante);
}

void TFenCarteParag::BtnColClick()
{
    // Only meaningful with a group, whose colour seeds the popup.
    if (!groupe_)
        return;
    TFenParamCarte &popup = ParamCarte();
    popup.FixeCouleur(groupe_->Couleur());
    // The popup opens just below the "..." button.
    popup.move(btnCol_->mapToGlobal(QPoint(0, btnCol_->height())));
    if (LesDialogues().execute(popup) != QDialog::Accepted)
        return;
    // Tints and thresholds change only when the popup is accepted. Cancelling keeps the earlier
    // ones.
    donnees_.teintes = {popup.Couleur(1), popup.Couleur(2), popup.Couleur(3)};
    donnees_.seuilHaut = popup.SeuilsLus().haut;
    donnees_.seuilBas = popup.SeuilsLus().bas;
    surface_->update();
}

// --- Text pane and report -------------------------------------------------------------------------

void TFenCarteParag::AfficheSection(std::int32_t i)
{
    // Out-of-range sections, including -1, and an invalid page file leave the pane unchanged.
    if (i < 0 || i >= NbSections() || !page_.Valide())
        return;
    const ConfigurationDeFonte jeu = JeuDAffichage();
    const std::string page =
        PageSection(base_, section_, groupe_.get(), i, false, 12, jeu.GetHtmlCharset(), jeu.GetDirection());
    talmer::EchecEcriture echec;
    // The page is written to the window's own file, then the pane shows that file. If writing
    // fails, the pane keeps its earlier page and a message explains why.
    if (!talmer::EcritFichierSur(page_.Chemin(), QByteArray(page.data(), static_cast<qsizetype>(page.size())), &echec)) {
        LesDialogues().message(this, windowTitle(), MessageEcriture(echec), BoutonsMessage::Ok, IconeMessage::Erreur);
        return;
    }
    texte_->Affiche(page_.Chemin());
}

void TFenCarteParag::BtnAjouteRapClick()
{
    const std::int32_t i = donnees_.courante;
    Rapport *rapport = RapportCourant();
    // Needs a current section and an open report.
    if (i < 0 || !rapport)
        return;
    const std::string page = PageSection(base_, section_, groupe_.get(), i, true, -2, rapport->Charset(),
                                         rapport->Direction());
    // The file name is built from the base, the delimiters, the view and the section number, so
    // each section gets its own page in the report's temporary folder.
    const QString nom = NomPageSection(NomDeFichierEnUnicode(base_.NomBase()), section_.Delimiteurs(), vue_, i);
    QString erreur;
    if (!EcritFichierTexte(rapport->DossierTemporaire() + nom + QStringLiteral(".html"), page, &erreur)) {
        LesDialogues().message(this, QStringLiteral("Talmer3"), erreur, BoutonsMessage::Ok, IconeMessage::Erreur);
        return;
    }
    rapport->AjouteElement(QStringLiteral("Section n&deg;") + QString::number(i), nom, QStringLiteral(" "),
                           GenreElement::Page);
}

QImage TFenCarteParag::ImageCarte() const
{
    // An image the size of the whole layout on white, drawn with its full rectangle whatever part
    // of the map is on screen.
    QImage image(disposition_.largeur, disposition_.hauteur, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    DessineCarte(peintre, disposition_, donnees_, Etiquettes(), image.rect());
    return image;
}

void TFenCarteParag::AjouteAuRapport()
{
    // The height is checked before anything is drawn. Boxes count as reducible while the size is
    // above its minimum, and that choice selects the advice.
    if (disposition_.hauteur > HauteurJpegMax) {
        LesDialogues().message(this, QStringLiteral("Talmer3"),
                               Traduit("La carte mesure %1 pixels de haut ; une image JPEG n'en admet que %2.")
                                       .arg(disposition_.hauteur)
                                       .arg(HauteurJpegMax) +
                                   QLatin1Char(' ') +
                                   Traduit(ConseilCarteTropHaute(taille_ > TailleBoiteMin, partition_ != nullptr)),
                               BoutonsMessage::Ok, IconeMessage::Exclamation);
        return;
    }
    Rapport *rapport = RapportCourant();
    if (!rapport)
        return;
    // The counter is advanced only after the image is saved, so a failed save does not use up a
    // number.
    const int compteur = compteurImages_ + 1;
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QString nom = NomImageCarte(NomDeFichierEnUnicode(base_.NomBase()), section_.Delimiteurs(), vue_, compteur);
    QString erreur;
    if (!SauveBitmapJpeg(ImageCarte(), rapport->DossierTemporaire() + nom, 30, &erreur)) {
        LesDialogues().message(this, QStringLiteral("Talmer3"), erreur, BoutonsMessage::Ok, IconeMessage::Erreur);
        return;
    }
    compteurImages_ = compteur;
    const QString caption =
        EchappeTexte(windowTitle()) + QStringLiteral("(") + QString::number(compteur) + QStringLiteral(")");
    const QString date = QLocale::system().toString(maintenant.date(), QLocale::LongFormat) + QStringLiteral(" - ") +
                         maintenant.toString(QStringLiteral("HH:mm"));
    const QString bloc =
        BlocImageCarte(caption, groupe_ ? EnUnicode(groupe_->Nom()) : QString(),
                       groupeSup_ ? EnUnicode(groupeSup_->Nom()) : QString(),
                       NomDeFichierEnUnicode(base_.NomBase()), date,
                       partition_ ? EnUnicode(partition_->NomPartition()) : QString());
    rapport->AjouteElement(caption, nom, bloc, GenreElement::Image);
}

// --- Saved selections -------------------------------------------------------------------------------

void TFenCarteParag::BtnSauveSelectionClick()
{
    QString erreur;
    // Saves the sections touched by the group (`donnees_.touche`), not the clicked selection.
    if (!EcritFichierTexte(FichierSelection(), ExporteSelection(donnees_.touche), &erreur))
        LesDialogues().message(this, QStringLiteral("Talmer3"), erreur, BoutonsMessage::Ok, IconeMessage::Erreur);
}

void TFenCarteParag::BtnChargeSelectionClick()
{
    TfrmChoixSeclectionSection dialogue(this);
    if (LesDialogues().execute(dialogue) != QDialog::Accepted)
        return;
    // The offsets chosen in the dialog are handed to the import.
    ChargeSelection(dialogue.GetSelection());
}

bool TFenCarteParag::ChargeSelection(const std::vector<int> &decalages)
{
    QFile fichier(FichierSelection());
    QString erreur;
    SelectionImportee lue;
    if (!fichier.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened leaves `lue` invalid, so the message below shows this text
        // rather than the importer's.
        erreur = Traduit("Impossible de lire le fichier %1 : %2").arg(FichierSelection(), fichier.errorString());
    } else {
        const QByteArray octets = fichier.readAll();
        lue = ImporteSelection(std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())),
                               NbSections(), decalages);
        erreur = lue.erreur;
    }
    // On any failure the selection and current section stay as they were and false is returned.
    if (!lue.valide) {
        LesDialogues().message(this, QStringLiteral("Talmer3"), erreur, BoutonsMessage::Ok, IconeMessage::Erreur);
        return false;
    }
    donnees_.selection = std::move(lue.selection);
    // A file of another map is taken as far as both go; the status says so (and a file of this
    // map clears an earlier warning).
    AfficheStatut(lue.avertissement);
    QString erreurTrace;
    // Failing to write the trace is reported, but the selection is still loaded.
    if (!EcritFichierTexte(FichierControle(), lue.trace, &erreurTrace))
        LesDialogues().message(this, QStringLiteral("Talmer3"), erreurTrace, BoutonsMessage::Ok, IconeMessage::Erreur);
    // No section is current after a load, so browsing starts afresh from the loaded selection.
    donnees_.courante = -1;
    ActualiseBoutons();
    surface_->update();
    return true;
}

// --- Sectional specificities ---------------------------------------------------------------------

void TFenCarteParag::LanceSpecifs(const std::vector<char> &cible)
{
    // The dialog is given the base's largest frequency, and its two values become the threshold
    // percentage and the least frequency.
    TFenParamSpecSect dialogue(base_.Fmax(), this);
    if (LesDialogues().execute(dialogue) != QDialog::Accepted)
        return;
    ParametresSpecifsSections p;
    p.seuilPourcent = dialogue.CSpinEdit1()->value();
    p.freqMin = dialogue.CSpinEdit2()->value();
    p.etiquettes = NbEtiquettes();
    SpecifsSections r;
    {
        TravailLong travail(Traduit("Calcul des spécificités…"));
        // Stopped by the user: the lists made before stay as they are.
        if (!travail.Execute([&] { r = CalculeSpecifsSections(base_, section_, cible, p, PasProgression); }))
            return;
    }
    Occupation occupation;
    // Nothing is opened for an empty result or when no factory is set.
    if (r.t == 0 || !FabriqueSpecifsSections())
        return;
    // The result's lines are moved into the new window, leaving `r` without them.
    FabriqueSpecifsSections()(fenPrinc_, base_, std::move(r.lignes), r.nbSections);
}

void TFenCarteParag::SpfButtonClick()
{
    LanceSpecifs(donnees_.selection);
}

void TFenCarteParag::BtnSpfSectTgenClick()
{
    // The target is every section either group reaches. Example: touched {0,1,0} and second-group
    // marks {1,0,0} give {1,1,0}. The size test guards a shorter second-group vector.
    std::vector<char> cible(donnees_.touche.size(), 0);
    for (std::size_t s = 0; s < cible.size(); ++s)
        cible[s] = donnees_.touche[s] || (s < donnees_.toucheSup.size() && donnees_.toucheSup[s]);
    LanceSpecifs(cible);
}

} // namespace talmer
