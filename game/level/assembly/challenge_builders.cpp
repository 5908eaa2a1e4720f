#include "game/level/assembly/challenge_builders.h"

#include <map>

namespace {

std::map<std::string, ChallengeBuilder>& Builders(BuildStage stage) {
    static std::map<std::string, ChallengeBuilder> withGround, last;
    return stage == BuildStage::WithGround ? withGround : last;
}

std::map<std::string, AnchorFitter>& Fitters() {
    static std::map<std::string, AnchorFitter> fitters;
    return fitters;
}

}  // namespace

void AddChallengeBuilder(BuildStage stage, const std::string& kind, ChallengeBuilder build) {
    Builders(stage)[kind] = build;
}

void BuildChallenges(BuildStage stage, const LevelSite& site) {
    for (const auto& [kind, build] : Builders(stage))
        build(site);
}

void AddAnchorFitter(const std::string& kind, AnchorFitter fit) {
    Fitters()[kind] = fit;
}

void FitAnchor(eng::GameObject& anchor) {
    for (const auto& [kind, fit] : Fitters())
        fit(anchor);
}
