// Repeated-segment set-up dialog and list: thresholds, orders, the drag, the report page, and a
// second computation while a list is open, with the groups of the container that follow it.
#include "engine/base_fixture.h"
#include "engine/charg1.h"
#include "engine/partition.h"
#include "engine/segrep.h"
#include "engine/tgen.h"
#include "services/corpus_registry.h"
#include "services/rapport.h"
#include "shell/barre_etat.h"
#include "shell/conteneur.h"
#include "shell/dragobjects.h"
#include "shell/fenprinc.h"
#include "shell/installation_glisser.h"
#include "shell/ouverture_base.h"
#include "shell/page_rapport.h"
#include "shell/zone_fenetres.h"
#include "support/poste_test.h"
#include "windows/commun/choixcouleur.h"
#include "windows/fenprinc_echantillon.h"
#include "windows/groupes/fenselecformes.h"
#include "windows/installation.h"
#include "windows/partitions/fenstatpart.h"
#include "windows/partitions/ouverture.h"
#include "windows/segments/fenprepsr.h"
#include "windows/segments/frmsr.h"
#include "windows/segments/modele_segments.h"
#include "windows/segments/ordre_segments.h"
#include "windows/specificites/installation_specificites.h"
#include "windows/specificites/pagetfg.h"
#include "windows/specificites/tfg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <random>

using talmer::OrdreSR;
using talmer::test::DialoguesTest;
using talmer::test::InTempDir;
using talmer::test::makeBase;
using talmer::test::readFile;

namespace {

// Maps an index order onto the form lists of the segments it names, so a whole ordering can be
// checked with one comparison; each entry of ordre must be a valid index into segments.
std::vector<std::vector<std::int32_t>> FormesDansLOrdre(const std::vector<std::int32_t> &ordre,
                                                        const std::vector<Segment> &segments)
{
    std::vector<std::vector<std::int32_t>> formes;
    for (std::int32_t s : ordre)
        formes.push_back(segments[static_cast<std::size_t>(s)].Formes);
    return formes;
}

} // namespace

// The table traces the rule: below 2 nothing can repeat, so the computation is impossible and
// value and maximum stay at 10; from 2 to 10 both follow fmax (7 gives 7 and 7); above 10 the
// value stays at 10 while the maximum follows fmax (250 gives 10 and 250). The minimum is 2 in
// every case.
TEST(SeuilsSegments, ValueAndMaximumFollowTheHighestFrequency)
{
    // One case: the highest form frequency given, then the expected value, maximum and
    // possibility.
    struct Cas {
        std::int32_t fmax, valeur, maximum;
        bool possible;
    };
    for (const Cas &c : {Cas{0, 10, 10, false}, Cas{1, 10, 10, false}, Cas{2, 2, 2, true}, Cas{7, 7, 7, true},
                         Cas{10, 10, 10, true}, Cas{250, 10, 250, true}}) {
        const talmer::SeuilsPrepSR s = talmer::SeuilsSegments(c.fmax);
        EXPECT_EQ(s.valeur, c.valeur) << c.fmax;
        EXPECT_EQ(s.minimum, 2) << c.fmax;
        EXPECT_EQ(s.maximum, c.maximum) << c.fmax;
        EXPECT_EQ(s.possible, c.possible) << c.fmax;
    }
}

// Builds a small base in the temporary folder, looks up four forms and opens a SegRep over it with
// an empty set; tests then add segments to it by hand.
class SegmentsFenetres : public InTempDir {
protected:
    void SetUp() override
    {
        // Forms by alphabetical order: a < b < c < d.
        base = makeBase("a b c. a b c. a c. d b! a b. c d, b.", ".!,", "corpus");
        ASSERT_TRUE(base);
        // The ids start at -1 so that an unset form stands out; each test reads them after SetUp.
        a = base->LocFormDic("a", true);
        b = base->LocFormDic("b", true);
        c = base->LocFormDic("c", true);
        d = base->LocFormDic("d", true);
        segments = std::make_unique<SegRep>(base.get(), std::set<std::int32_t>{});
        // The files must open before any segment is added.
        ASSERT_TRUE(segments->OuvreFichiers());
    }
    std::unique_ptr<charg1> base;
    std::unique_ptr<SegRep> segments;
    std::int32_t a = -1, b = -1, c = -1, d = -1;
};

// Delimiter entities are numbered right after the forms, so list item i stands for Nbform()+i.
TEST_F(SegmentsFenetres, DialogChecksEveryDelimiterAndKeyTypeAndReturnsTheCheckedOnes)
{
    TFenPrepSR dialogue(*base);
    EXPECT_EQ(dialogue.windowTitle(), QStringLiteral("Paramétrage du calcul des segments répétés"));
    ASSERT_EQ(dialogue.ListDelims()->count(), base->Nbartponct());
    EXPECT_EQ(dialogue.ListCles()->count(), base->Nbcle());
    std::set<std::int32_t> toutes;
    for (int i = 0; i < dialogue.ListDelims()->count(); ++i) {
        EXPECT_EQ(dialogue.ListDelims()->item(i)->checkState(), Qt::Checked);
        // Every item starts checked, so the expected set holds every delimiter entity.
        toutes.insert(base->Nbform() + i);
    }
    EXPECT_EQ(dialogue.Delimiteurs(), toutes);
    // Fmax is 5 here: both thresholds lowered and capped.
    ASSERT_EQ(base->Fmax(), 5);
    // Fmax 5 lies between 2 and 10, so SeuilsSegments gives 5 for both the value and the maximum.
    EXPECT_EQ(dialogue.ValeurEditSR(), 5);
    EXPECT_EQ(dialogue.EditSR()->maximum(), 5);
    EXPECT_EQ(dialogue.EditSR()->minimum(), 2);
    EXPECT_EQ(dialogue.ValeurEditForme(), 5);
    EXPECT_TRUE(dialogue.Boutons()->button(QDialogButtonBox::Ok)->isEnabled());

    // Unchecking item 0 drops entity Nbform() from the result.
    dialogue.ListDelims()->item(0)->setCheckState(Qt::Unchecked);
    toutes.erase(base->Nbform());
    EXPECT_EQ(dialogue.Delimiteurs(), toutes);
}

// Three distinct forms give Fmax 1, the case SeuilsSegments marks as impossible: OK is disabled
// and a non-empty warning is shown.
TEST(PrepSR, ABaseWhereNoFormRepeatsSaysSoAndCannotBeConfirmed)
{
    talmer::test::TempDir dossier;
    auto base = makeBase("un deux trois.", ".", "unique");
    ASSERT_TRUE(base);
    ASSERT_EQ(base->Fmax(), 1);
    TFenPrepSR dialogue(*base);
    EXPECT_FALSE(dialogue.CalculPossible());
    EXPECT_FALSE(dialogue.Boutons()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(dialogue.Avertissement()->isHidden());
    EXPECT_FALSE(dialogue.Avertissement()->text().isEmpty());
}

TEST_F(SegmentsFenetres, OrdersOfTheListAreStrictAndStartFromTheCurrentOrder)
{
    // Hand-made set, in this order: (a b c) 2, (c d) 2, (a c) 3, (a b) 3, (b c) 2.
    segments->AjouteSegment({a, b, c}, {0, 4});
    segments->AjouteSegment({c, d}, {2, 9});
    segments->AjouteSegment({a, c}, {0, 4, 8});
    segments->AjouteSegment({a, b}, {0, 4, 12});
    segments->AjouteSegment({b, c}, {1, 5});
    const std::vector<Segment> &s = segments->Segments();
    using F = std::vector<std::vector<std::int32_t>>;

    std::vector<std::int32_t> ordre{0, 1, 2, 3, 4};
    // Alphabetical compares the form lists form by form, and a prefix comes first, so (a b) is
    // placed ahead of (a b c).
    talmer::TrieOrdre(ordre, s, base.get(), OrdreSR::Alphabetique);
    EXPECT_EQ(FormesDansLOrdre(ordre, s), (F{{a, b}, {a, b, c}, {a, c}, {b, c}, {c, d}}));

    // Ties keep the order the list had: by frequency from the alphabetical order...
    talmer::TrieOrdre(ordre, s, base.get(), OrdreSR::Frequence);
    EXPECT_EQ(FormesDansLOrdre(ordre, s), (F{{a, b}, {a, c}, {a, b, c}, {b, c}, {c, d}}));
    // ...then by length from there; a second click on the same column changes nothing.
    talmer::TrieOrdre(ordre, s, base.get(), OrdreSR::Longueur);
    const F parLongueur{{a, b}, {a, c}, {b, c}, {c, d}, {a, b, c}};
    EXPECT_EQ(FormesDansLOrdre(ordre, s), parLongueur);
    talmer::TrieOrdre(ordre, s, base.get(), OrdreSR::Longueur);
    EXPECT_EQ(FormesDansLOrdre(ordre, s), parLongueur);

    // The column mapping matches the model: column 0 is the length, 1 the text and 2 the
    // frequency.
    EXPECT_EQ(talmer::OrdreDeColonne(0), OrdreSR::Longueur);
    EXPECT_EQ(talmer::OrdreDeColonne(1), OrdreSR::Alphabetique);
    EXPECT_EQ(talmer::OrdreDeColonne(2), OrdreSR::Frequence);
}

TEST_F(SegmentsFenetres, SortingManyEqualAndIdenticalSegmentsStaysInBoundsAndOrdered)
{
    // Identical form lists and equal keys by the thousand: an ordering that answered "a before a"
    // would let the sort run out of its range.
    std::mt19937 alea(7);
    const std::int32_t formes[] = {a, b, c, d};
    // 3000 segments of 2 or 3 forms drawn from four forms, so many form lists are identical; each
    // gets 1 to 3 positions, and the number of positions sets its frequency, as the 2 and 3 in the
    // hand-made set show.
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::int32_t> f(2 + alea() % 2);
        for (auto &x : f)
            x = formes[alea() % 4];
        segments->AjouteSegment(f, std::vector<std::int32_t>(1 + alea() % 3, 0));
    }
    const std::vector<Segment> &s = segments->Segments();
    // The order starts as 0..n-1.
    std::vector<std::int32_t> ordre(s.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    // After every criterion the order must still be a permutation of 0..n-1; a sort that ran out
    // of range would lose or duplicate indices.
    for (OrdreSR critere : {OrdreSR::Alphabetique, OrdreSR::Frequence, OrdreSR::Longueur}) {
        talmer::TrieOrdre(ordre, s, base.get(), critere);
        std::vector<std::int32_t> trie = ordre;
        std::sort(trie.begin(), trie.end());
        // Rebuilds 0..n-1 for the comparison.
        ASSERT_EQ(trie, [&] { std::vector<std::int32_t> v(s.size()); std::iota(v.begin(), v.end(), 0); return v; }());
    }
    // Longueur was the last criterion, so the lengths must not decrease along the order.
    for (std::size_t r = 1; r < ordre.size(); ++r)
        ASSERT_LE(s[static_cast<std::size_t>(ordre[r - 1])].Formes.size(), s[static_cast<std::size_t>(ordre[r])].Formes.size());
}

// Rows come out in the order the segments were added, not sorted: (c d) first.
TEST_F(SegmentsFenetres, ReportPageListsTheSegmentsInTheOrderOfComputation)
{
    segments->AjouteSegment({c, d}, {2, 9});
    segments->AjouteSegment({a, b, c}, {0, 4});
    // The title, charset and date are passed in and copied into the page as given, so the expected
    // text can be fixed.
    const std::string page = talmer::PageSegments(segments->Segments(), *base, "Segments r\xe9p\xe9t\xe9s",
                                                  "windows-1252", "jeudi 10 d\xe9" "cembre 2026 - 16:05");
    // Each row gives the length, the forms each followed by a space, and the frequency.
    const std::string attendu =
        "<html>\n<head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=windows-1252\" />"
        "<title>Segments r\xe9p\xe9t\xe9s</title></head>\n<body bgcolor=#ffffff>\n"
        "<table><tr><td>Corpus :corpus</td>\n"
        "<td>Date :jeudi 10 d\xe9" "cembre 2026 - 16:05</td>\n"
        "</tr></table>Segments r\xe9p\xe9t\xe9s<br>\n<table border=1><font size=-2>\n"
        "<tr><td>Longueur</td><td>Segment</td><td>Fr\xe9quence</td>"
        "<tr><td align=right>2<td>c d <td align=right>2\n"
        "<tr><td align=right>3<td>a b c <td align=right>2\n"
        "</tr></font></table>\n</body>\n</html>";
    EXPECT_EQ(page, attendu);
    // DateDePage formats a QDateTime into the same text that was passed to PageSegments above.
    EXPECT_EQ(talmer::DateDePage(QDateTime(QDate(2026, 12, 10), QTime(16, 5))),
              "jeudi 10 d\xe9" "cembre 2026 - 16:05");
}

TEST_F(SegmentsFenetres, ListShowsRowsThroughItsOrderAndDragsTheSelectedSegmentsInRowOrder)
{
    segments->AjouteSegment({a, b, c}, {0, 4});
    segments->AjouteSegment({c, d}, {2, 9});
    segments->AjouteSegment({a, b}, {0, 4, 12});
    // The list is built straight from the fixture's SegRep, with no main window.
    TfrmSR liste(*segments);
    talmer::ModeleSegments *m = liste.Modele();
    ASSERT_EQ(m->rowCount(), 3);
    // Row 0 is the first segment added, (a b c): length 3, text with a trailing space, frequency
    // 2.
    EXPECT_EQ(m->index(0, 0).data().toInt(), 3);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("a b c "));
    EXPECT_EQ(m->index(0, 2).data().toInt(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Segment"));

    EXPECT_TRUE(liste.EntitesSelectionnees().empty());
    // Segment k is the entity Nbart()+1+k, so rows 0 and 2 give premier+0 and premier+2.
    const std::int32_t premier = base->Nbart() + 1;
    liste.ListSR()->selectionModel()->select(m->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    liste.ListSR()->selectionModel()->select(m->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(liste.EntitesSelectionnees(), (std::vector<std::int32_t>{premier + 0, premier + 2}));

    // By frequency: (a b) first; the selection follows its segments.
    liste.ListSRColumnClick(2);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("a b "));
    EXPECT_EQ(liste.EntitesSelectionnees(), (std::vector<std::int32_t>{premier + 2, premier + 0}));

    // The swatch: white until a colour is chosen; a cancelled choice changes nothing.
    EXPECT_EQ(liste.CouleurPastille(), 0xFFFFFF);
    // FixeChoixCouleur replaces the colour picker with this function; an empty optional acts as a
    // cancelled choice.
    talmer::FixeChoixCouleur([](QWidget *, const QColor &) { return std::optional<QColor>(); });
    liste.ShPastille()->click();
    EXPECT_EQ(liste.CouleurPastille(), 0xFFFFFF);
    talmer::FixeChoixCouleur([](QWidget *, const QColor &) { return std::optional<QColor>(QColor(0x10, 0x20, 0x30)); });
    liste.ShPastille()->click();
    // An empty function is passed back once the choice is made.
    talmer::FixeChoixCouleur({});
    // The colour is packed with red in the low byte: (0x10, 0x20, 0x30) reads 0x302010.
    EXPECT_EQ(liste.CouleurPastille(), 0x302010);
}

TEST_F(SegmentsFenetres, TheDragCarriesTheSelectedSegmentsInRowOrderInTheSwatchColour)
{
    segments->AjouteSegment({a, b, c}, {0, 4});
    segments->AjouteSegment({c, d}, {2, 9});
    segments->AjouteSegment({a, b}, {0, 4, 12});
    TfrmSR liste(*segments);
    // With no row selected, no drag object is built.
    EXPECT_EQ(liste.ObjetAGlisser(), nullptr); // nothing selected: no drag
    talmer::ModeleSegments *m = liste.Modele();
    // Rows are selected as 2 then 0, yet the object below lists them in row order.
    for (int ligne : {2, 0})
        liste.ListSR()->selectionModel()->select(m->index(ligne, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    talmer::FixeChoixCouleur([](QWidget *, const QColor &) { return std::optional<QColor>(QColor(0x10, 0x20, 0x30)); });
    liste.ShPastille()->click();
    talmer::FixeChoixCouleur({});

    std::unique_ptr<talmer::TTgenDragObject> objet = liste.ObjetAGlisser();
    ASSERT_NE(objet, nullptr);
    // The object carries the list's base, the swatch colour and an empty name.
    EXPECT_EQ(objet->Base(), base.get());
    EXPECT_EQ(objet->Couleur(), 0x302010);
    EXPECT_TRUE(objet->Nom().empty());
    const std::int32_t premier = base->Nbart() + 1;
    // The list is unsorted here, so row k holds segment k.
    EXPECT_EQ(objet->Entites(), (std::vector<std::int32_t>{premier + 0, premier + 2}));
}

// ----------------------------------------------------------------------------------------------
// Through the main window

class SegmentsPoste : public talmer::test::FenPrincEchantillon {
protected:
    // Runs the command with this segment threshold.
    void Calcule(int seuil)
    {
        // Answers every dialog the command opens: it sets the threshold on the set-up dialog and
        // accepts any dialog, message boxes included.
        dialogues.repondDialogue = [seuil](QDialog &d) {
            if (auto *prep = qobject_cast<TFenPrepSR *>(&d))
                prep->EditSR()->setValue(seuil);
            return int(QDialog::Accepted);
        };
        fen->Action("BtnSR")->trigger();
    }
    // Collects the pages of the left pane that are segment lists.
    std::vector<TfrmSR *> Listes() const
    {
        std::vector<TfrmSR *> listes;
        for (QWidget *page : fen->ListesGauche()->Pages())
            if (auto *l = qobject_cast<TfrmSR *>(page))
                listes.push_back(l);
        return listes;
    }

};

TEST_F(SegmentsPoste, ASecondComputationReplacesTheOldListAndLeavesItsSegmentsIntact)
{
    Calcule(2);
    ASSERT_EQ(Listes().size(), 1u);
    SegRep *premier = fen->Base()->SegmentsAttaches();
    ASSERT_NE(premier, nullptr);
    // At least two segments are needed so that the positions checked below mean something.
    ASSERT_GT(premier->NbSegments(), 1);
    EXPECT_EQ(Listes()[0]->Modele()->rowCount(), premier->NbSegments());
    // The positions of each segment are kept to check later that they do not change.
    std::vector<std::vector<std::int32_t>> positions;
    for (std::int32_t k = 0; k < premier->NbSegments(); ++k)
        positions.push_back(premier->LocOccSeg(k));

    // A computation that finds nothing keeps the list and what it reads.
    Calcule(fen->Base()->Fmax());
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_EQ(dialogues.messages[0].texte, QStringLiteral("Aucun segment trouvé!"));
    ASSERT_EQ(Listes().size(), 1u);
    EXPECT_EQ(fen->Base()->SegmentsAttaches(), premier);
    for (std::int32_t k = 0; k < premier->NbSegments(); ++k)
        ASSERT_EQ(fen->Base()->LocOccFor(fen->Base()->Nbart() + 1 + k), positions[static_cast<std::size_t>(k)]) << k;

    // A computation with other segments: one list, of the new set; the old set still answers
    // with its own positions.
    Calcule(3);
    ASSERT_EQ(Listes().size(), 1u);
    SegRep *second = fen->Base()->SegmentsAttaches();
    // The new computation attaches a new SegRep object, and the list now shows that one.
    ASSERT_NE(second, premier);
    EXPECT_EQ(&Listes()[0]->Segments(), second);
    // The old object is not changed by the new computation.
    for (std::int32_t k = 0; k < premier->NbSegments(); ++k)
        ASSERT_EQ(premier->LocOccSeg(k), positions[static_cast<std::size_t>(k)]) << k;
    for (std::int32_t k = 0; k < second->NbSegments(); ++k)
        EXPECT_EQ(static_cast<std::int32_t>(second->LocOccSeg(k).size()), second->Segments()[static_cast<std::size_t>(k)].Frq);
}

TEST_F(SegmentsPoste, AComputationTheUserStopsLeavesTheSegmentsAttachedBefore)
{
    Calcule(2);
    SegRep *premier = fen->Base()->SegmentsAttaches();
    ASSERT_NE(premier, nullptr);
    std::vector<std::vector<std::int32_t>> positions;
    for (std::int32_t k = 0; k < premier->NbSegments(); ++k)
        positions.push_back(premier->LocOccSeg(k));
    // The positions file is read now, to check later that a stopped computation leaves it as it
    // was.
    const std::string fichier = readFile(std::string(fen->Base()->NomBase()) + ".loc.sr");
    ASSERT_FALSE(fichier.empty());

    // Escape waits until the computation repaints, and stops it there.
    dialogues.repondDialogue = [this](QDialog &d) {
        if (auto *prep = qobject_cast<TFenPrepSR *>(&d))
            prep->EditSR()->setValue(3);
        // Escape is sent from inside the dialog answer, before the dialog is accepted and the
        // computation starts.
        talmer::test::AppuieEchap(fen.get());
        return int(QDialog::Accepted);
    };
    fen->Action("BtnSR")->trigger();
    // A stopped computation shows no message, only a status text.
    EXPECT_TRUE(dialogues.messages.empty());
    EXPECT_EQ(fen->Etat().TexteStatut(), QStringLiteral("Calcul interrompu"));
    EXPECT_EQ(fen->Base()->SegmentsAttaches(), premier);
    ASSERT_EQ(Listes().size(), 1u);
    EXPECT_EQ(&Listes()[0]->Segments(), premier);
    for (std::int32_t k = 0; k < premier->NbSegments(); ++k)
        ASSERT_EQ(fen->Base()->LocOccFor(fen->Base()->Nbart() + 1 + k), positions[static_cast<std::size_t>(k)]) << k;
    // The positions file on disk is byte for byte unchanged.
    EXPECT_EQ(readFile(std::string(fen->Base()->NomBase()) + ".loc.sr"), fichier);
}

TEST_F(SegmentsPoste, GroupsOfTheContainerAndOfTheGroupWindowFollowTheirSegmentsToTheNextComputation)
{
    // A container of groups is installed beside the corpus.
    talmer::TConteneur *conteneur = talmer::InstalleConteneurEtCorpus(*fen);
    const std::int32_t nbart = fen->Base()->Nbart();
    // The segments a threshold of 3 finds (the same at each computation).
    Calcule(3);
    const std::vector<Segment> seuil3 = fen->Base()->SegmentsAttaches()->Segments();
    // Linear search by exact form list; returns -1 when the list is absent.
    const auto indexDans = [](const std::vector<Segment> &set, const std::vector<std::int32_t> &formes) {
        for (std::size_t k = 0; k < set.size(); ++k)
            if (set[k].Formes == formes)
                return static_cast<std::int32_t>(k);
        return -1;
    };

    // With a threshold of 2: a segment that the next computation finds at another index, and two
    // that it does not find.
    Calcule(2);
    const SegRep *premier = fen->Base()->SegmentsAttaches();
    std::int32_t garde = -1, nouveau = -1;
    std::vector<std::int32_t> perdus;
    // Picks the first segment that the threshold-3 set holds at a different index, with that
    // index, and the first two segments it does not hold.
    for (std::int32_t k = 0; k < premier->NbSegments(); ++k) {
        const std::int32_t j = indexDans(seuil3, premier->Segments()[static_cast<std::size_t>(k)].Formes);
        if (j >= 0 && j != k && garde < 0) {
            garde = k;
            nouveau = j;
        } else if (j < 0 && perdus.size() < 2) {
            perdus.push_back(k);
        }
    }
    ASSERT_GE(garde, 0);
    ASSERT_EQ(perdus.size(), 2u);
    const std::string texteGarde = premier->RetourneGraphie(garde);
    // Entity 0 is below Nbform(), so it is a form; groups mix it with segments.
    const std::int32_t forme = 0;
    // Builds a named group from the entity list and stores it in the container; the vector lives
    // until the call returns.
    const auto depose = [&](std::vector<std::int32_t> entites, const char *nom) {
        conteneur->RangeConteneur(
            std::make_unique<Tgen>(fen->Base(), entites.data(), static_cast<std::int32_t>(entites.size()), nom));
    };
    // Three groups: the kept segment with the form, a lost segment with the form, and a lost
    // segment alone, which will become empty.
    depose({forme, nbart + 1 + garde}, "garde");
    depose({nbart + 1 + perdus[0], forme}, "moitie");
    depose({nbart + 1 + perdus[1]}, "perdu"); // the current group
    // A group being built in a "Groupes de formes" window.
    fen->Action("BtnSelFormes")->trigger();
    auto *fenetre = qobject_cast<talmer::TFenSelecFormes *>(fen->Zone().Mdi()->activeSubWindow()->widget());
    ASSERT_NE(fenetre, nullptr);
    // The window's list holds a lost segment, the form and the kept segment, in that order.
    fenetre->Resultat().AjouteResultats({nbart + 1 + perdus[0], forme, nbart + 1 + garde});

    Calcule(3);
    const SegRep *second = fen->Base()->SegmentsAttaches();
    // The kept segment keeps its text at its new index.
    ASSERT_EQ(second->RetourneGraphie(nouveau), texteGarde);
    // The group of lost segments only has left the history, and it was the current group.
    ASSERT_EQ(conteneur->Historique().Taille(), 2);
    EXPECT_EQ(conteneur->GroupeCourant(), nullptr);
    EXPECT_EQ(conteneur->toolTip(), QStringLiteral("Vide"));
    // Entry 0 is moitie, stored after garde, now that perdu is gone.
    const Tgen *moitie = conteneur->Historique().Entree(0);
    EXPECT_STREQ(moitie->Nom(), "moitie");
    // The lost segment is dropped and only the form is left, so the count is that form's
    // frequency.
    EXPECT_EQ(moitie->Formes(), (std::vector<std::int32_t>{forme}));
    EXPECT_EQ(moitie->NbOcc(), fen->Base()->RetourneFrq(forme));
    const Tgen *gardeG = conteneur->Historique().Entree(1);
    EXPECT_STREQ(gardeG->Nom(), "garde");
    // The kept segment is renumbered to its index in the new set, and the count adds the form's
    // frequency to the segment's frequency.
    EXPECT_EQ(gardeG->Formes(), (std::vector<std::int32_t>{forme, nbart + 1 + nouveau}));
    EXPECT_EQ(gardeG->NbOcc(), fen->Base()->RetourneFrq(forme) + second->Segments()[static_cast<std::size_t>(nouveau)].Frq);
    // Counts traced: one segment renumbered (garde's), two removed (one each from moitie and
    // perdu), one group left empty (perdu).
    EXPECT_EQ(fen->Etat().TexteStatut(),
              QStringLiteral("Segments répétés recalculés : dans l'historique des groupes, 1 segment(s) "
                             "renuméroté(s), 2 segment(s) retiré(s) car absent(s) du nouveau calcul. 1 groupe(s) "
                             "devenu(s) vide(s) retiré(s) de l'historique."));

    // The lost segment is dropped from the window list; the form and the renumbered segment
    // remain.
    EXPECT_EQ(fenetre->Resultat().Entites(), (std::vector<std::int32_t>{forme, nbart + 1 + nouveau}));
    EXPECT_EQ(fenetre->Resultat().Graphie(1), texteGarde);
    // The window counts only its own list: one renumbered, one removed.
    EXPECT_EQ(fenetre->TexteStatut(),
              QStringLiteral("Segments répétés recalculés : dans la liste, 1 segment(s) renuméroté(s), 1 segment(s) "
                             "retiré(s) car absent(s) du nouveau calcul."));

    // A drag from the history carries the segment under its new number: the same text.
    conteneur->ElemMenuClick(1);
    std::unique_ptr<talmer::TTgenDragObject> objet = conteneur->ContainerStartDrag();
    ASSERT_NE(objet, nullptr);
    ASSERT_EQ(objet->Count(), 2);
    EXPECT_EQ(fen->Base()->RetourneGraphie(objet->Entites()[1], false), texteGarde);

    // A computation that gives every segment its old number changes nothing and says nothing.
    fen->Etat().AfficheStatut(QString());
    Calcule(3);
    // The kept segment already has its number, so nothing is renumbered again.
    EXPECT_EQ(conteneur->Historique().Entree(1)->Formes(), (std::vector<std::int32_t>{forme, nbart + 1 + nouveau}));
    EXPECT_TRUE(fen->Etat().TexteStatut().isEmpty()) << fen->Etat().TexteStatut().toStdString();
}

TEST_F(SegmentsPoste, EveryReportPageKeepsAFileOfItsOwn)
{
    Calcule(2);
    ASSERT_EQ(Listes().size(), 1u);
    TfrmSR *liste = Listes()[0];
    Rapport *rapport = fen->Rapports().Courant();
    ASSERT_NE(rapport, nullptr);
    // Elements already in the report are counted first, so the two new ones can be found by index.
    const int avant = rapport->NbElements();
    liste->SpdBtnRap()->click();
    liste->SpdBtnRap()->click();
    ASSERT_EQ(rapport->NbElements(), avant + 2);
    const QString p1 = rapport->FichiersElements()[avant];
    const QString p2 = rapport->FichiersElements()[avant + 1];
    // Two clicks must give two distinct files whose names begin with "sr".
    EXPECT_NE(p1, p2);
    EXPECT_TRUE(p1.startsWith(QStringLiteral("sr")));
    for (const QString &p : {p1, p2}) {
        // Each file sits in the report's temporary folder with an .html suffix and holds a full
        // page.
        const std::string page = readFile((rapport->DossierTemporaire() + p + QStringLiteral(".html")).toStdString());
        EXPECT_NE(page.find("<title>Segments r\xe9p\xe9t\xe9s</title>"), std::string::npos);
        EXPECT_NE(page.find("</tr></font></table>\n</body>\n</html>"), std::string::npos);
    }
}

namespace {

using namespace talmer;

// Same main-window fixture, used to follow the table of forms by parts.
class SegmentsEtTableau : public talmer::test::FenPrincEchantillon {};

// Segments computed again under another threshold reuse the segment numbers: the table of forms
// by parts shows the new segments at once, as the report counts them, without a new "Sp. Tot".
TEST_F(SegmentsEtTableau, TheTableOfFormsByPartsShowsTheNewSegmentsAtOnce)
{
    // Opens the partition on the form "auteur" and reaches its statistics window and the page
    // holding the table.
    InfoPartition *entree = OuvrePartition(*fen, *base, base->LocFormDic("auteur", false));
    ASSERT_NE(entree, nullptr);
    TFenStatPart *statistiques = FenetreStatistiques(*fen, *entree);
    ASSERT_NE(statistiques, nullptr);
    PageTFG *tfg = PageTFGDe(*statistiques);
    ASSERT_NE(tfg, nullptr);
    const Partition &partition = *entree->partition;

    // The segments are computed directly, with no dialog, at a threshold of 2.
    ParametresSegmentsRepetes p;
    p.freqMin = 2;
    ASSERT_NE(fen->Ouverture().CalculeSegments(p), nullptr);
    ASSERT_TRUE(tfg->Calcule(false, 5, 1));
    ModeleTFG &modele = *tfg->Modele();
    const int formes = base->Nbform();
    // Rows past Nbform() are the segment rows.
    ASSERT_GT(modele.rowCount(), formes);
    // Every segment row drawn once: its counts are kept.
    const auto grilleEtRapport = [&](const char *etape) {
        for (int r = formes; r < modele.rowCount(); ++r)
            for (int k = 0; k < modele.columnCount(); ++k) {
                const std::int32_t e = modele.data(modele.index(r, k), ModeleTFG::RoleEntite).toInt();
                EXPECT_EQ(modele.data(modele.index(r, k)).toString(),
                          QString::number(partition.RetourneFrqPartie(e, modele.PartieDeColonne(k))))
                    << etape << " entity " << e << " part " << k;
            }
    };
    grilleEtRapport("threshold 2");

    // The spies record whether the model tells the grid to draw its cells and headers again.
    QSignalSpy cellules(&modele, &QAbstractItemModel::dataChanged);
    QSignalSpy graphies(&modele, &QAbstractItemModel::headerDataChanged);
    // Threshold 3 first, then back to 2, so the segment numbers are reused each time.
    for (const std::int32_t seuil : {3, 2}) {
        p.freqMin = seuil;
        ASSERT_NE(fen->Ouverture().CalculeSegments(p), nullptr);
        // The rows are kept (a new "Sp. Tot" refills them); the grid is told to draw them again.
        EXPECT_FALSE(cellules.isEmpty());
        EXPECT_FALSE(graphies.isEmpty());
        // Cleared so that each round checks its own signals.
        cellules.clear();
        graphies.clear();
        grilleEtRapport(seuil == 3 ? "threshold 3" : "threshold 2 again");
    }
}

} // namespace
