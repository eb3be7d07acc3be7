/*
 * Gives the frequency of an entity in each part of a partition. An entity whose number is below
 * the base's form count is read straight from the partition's table. Any other entity gets a
 * sparse per-part list from Autre, which is built once per entity and kept in autres_. Frq and
 * Ligne both go through that cache. The cache is dropped whenever the base's segment generation no
 * longer matches the one recorded, first at construction and then at each change.
 */
#include "windows/specificites/frequencesparties.h"

#include "engine/charg1.h"
#include "engine/partition.h"

#include <algorithm>

namespace talmer {

FrequencesParties::FrequencesParties(const Partition *partition) : partition_(partition)
{
    if (partition_ != nullptr) {
        nbParties_ = partition_->NbParties();
        if (partition_->Base() != nullptr) {
            nbform_ = partition_->Base()->Nbform();
            generationSegments_ = partition_->Base()->GenerationSegments();
        }
    }
}

const std::vector<TableCreuse::Cellule> &FrequencesParties::Autre(std::int32_t entite) const
{
    const charg1 *base = partition_ != nullptr ? partition_->Base() : nullptr;
    // The generation is checked before every lookup, so a list counted for an old segment number
    // is never returned after segments are replaced.
    if (base != nullptr && base->GenerationSegments() != generationSegments_) {
        autres_.clear();
        generationSegments_ = base->GenerationSegments();
    }
    auto it = autres_.find(entite);
    if (it == autres_.end()) {
        std::vector<TableCreuse::Cellule> parties;
        if (partition_ != nullptr)
            parties = partition_->FrqCreuseParPartie(entite);
        // The partition's list is kept as returned; Frq's binary search depends on it being
        // ascending by column.
        parties.shrink_to_fit();
        it = autres_.emplace(entite, std::move(parties)).first;
    }
    return it->second;
}

std::vector<std::int32_t> FrequencesParties::Ligne(std::int32_t entite) const
{
    // nbform_ stays 0 without a partition or base, so this branch, which uses partition_
    // unchecked, is then never taken.
    if (entite >= 0 && entite < nbform_)
        return partition_->Table().LigneDense(entite);
    // Parts absent from the sparse list keep 0, and cells whose column falls outside the part
    // count are skipped.
    std::vector<std::int32_t> ligne(static_cast<std::size_t>(nbParties_), 0);
    for (const TableCreuse::Cellule &c : Autre(entite))
        if (c.colonne >= 0 && c.colonne < nbParties_)
            ligne[static_cast<std::size_t>(c.colonne)] = c.valeur;
    return ligne;
}

std::int32_t FrequencesParties::Frq(std::int32_t entite, std::int32_t partie) const
{
    if (partie < 0 || partie >= nbParties_)
        return 0;
    if (entite >= 0 && entite < nbform_)
        return partition_->Table().Valeur(entite, partie);
    const std::vector<TableCreuse::Cellule> &parties = Autre(entite);
    // Example: cells at columns {1, 4, 7}. Asking for part 4 lands on the cell and returns its
    // value. Asking for part 5 lands on 7, which does not match, so it returns 0.
    const auto it = std::lower_bound(parties.begin(), parties.end(), partie,
                                     [](const TableCreuse::Cellule &c, std::int32_t k) { return c.colonne < k; });
    return it != parties.end() && it->colonne == partie ? it->valeur : 0;
}

} // namespace talmer
