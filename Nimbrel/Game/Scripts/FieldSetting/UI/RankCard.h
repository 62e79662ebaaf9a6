/*
 * Shows one rank entry that a caller fills through SetRankingData. It is a separate type from
 * RankingView_Base::RankCard, a plain struct of references, which is what the bare name RankCard
 * means inside RankingView.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Tarvick {

// A stand-alone rank card: rank text, name and background.
class RankCard : public engine::Behaviour {
    ENGINE_CLASS(RankCard, engine::Behaviour)
public:
    // num is a 1-based place, and one bg may be shared between cards.
    void SetRankingData(int num, const std::string& name, int earndCoin, std::shared_ptr<engine::Sprite> bg);

    void VisitOwnFields(engine::FieldVisitor& v);

private:
    static std::string GetRankText(int num);

    engine::Ref<engine::TextLabel> _rankNumTMP;
    engine::Ref<engine::TextLabel> _rankNameTMP;
    engine::Ref<engine::TextLabel> _earndCoinTMP;
    engine::Ref<engine::Image> _backgroundImgae;
};

}  // namespace Tarvick
