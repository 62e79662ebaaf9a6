/*
 * Fills a rank card from values the caller passes in, writing to a label or image only if it is
 * set.
 */
#include "Nimbrel/Game/Scripts/FieldSetting/UI/RankCard.h"

#include "engine/core/TypeRegistry.h"

ENGINE_COMPONENT(Tarvick::RankCard)

namespace Tarvick {

void RankCard::VisitOwnFields(engine::FieldVisitor& v) {
    engine::Field(v, "_rankNumTMP", _rankNumTMP);
    engine::Field(v, "_rankNameTMP", _rankNameTMP);
    engine::Field(v, "_earndCoinTMP", _earndCoinTMP);
    engine::Field(v, "_backgroundImgae", _backgroundImgae);
}

// Adds the ordinal ending, so 1 gives 1st and 4 gives 4th.
std::string RankCard::GetRankText(int num) {
    switch (num) {
        case 1: return std::to_string(num) + "st";
        case 2: return std::to_string(num) + "nd";
        case 3: return std::to_string(num) + "rd";
        default: return std::to_string(num) + "th";
    }
}

// The earned amount is not shown by this card.
void RankCard::SetRankingData(int num, const std::string& name, int /*earndCoin*/,
                              std::shared_ptr<engine::Sprite> bg) {
    if (_rankNumTMP) _rankNumTMP->SetText(GetRankText(num));
    if (_rankNameTMP) _rankNameTMP->SetText(name);
    // bg is passed on as it is, null included; there is no fallback sprite.
    if (_backgroundImgae) _backgroundImgae->SetSprite(std::move(bg));
}

}  // namespace Tarvick
