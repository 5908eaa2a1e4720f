#pragma once

#include "engine/scenario/host.h"

namespace eng {

class App;

// The scenario runner's view of the real game.
class ScenarioHost : public scenario::Host {
  public:
    explicit ScenarioHost(eng::App& app) : app_(app) {}

    void Boot() override;
    bool LoadScene(const std::string& name, std::string& error) override;
    void RunFrame() override;
    uint64_t FixedStepCount() const override;
    double RealTime() const override;
    bool StopRequested() const override;

    bool IsComponentType(const std::string& type) const override;
    std::vector<std::string> TypeNames() const override;
    std::vector<Value> ComponentsOfType(const std::string& type) const override;
    Value ObjectByPath(const std::string& path) const override;
    bool GetMember(const Value& target, const std::string& name, Value& out,
                   std::string& error) const override;
    bool SetMember(const Value& target, const std::string& name, const Value& value,
                   std::string& error) override;
    bool GetStatic(const std::string& type, const std::string& name, Value& out,
                   std::string& error) const override;
    bool SetStatic(const std::string& type, const std::string& name, const Value& value,
                   std::string& error) override;
    bool Call(const Value& target, const std::string& op, const std::vector<Value>& args,
              std::string& error) override;
    bool CallStatic(const std::string& type, const std::string& op, const std::vector<Value>& args,
                    std::string& error) override;

    bool Active(const Value& target, bool& out, std::string& error) const override;
    bool Visible(const Value& target, bool& out, std::string& error) const override;
    bool Text(const Value& target, std::string& out, std::string& error) const override;
    bool Position(const Value& target, glm::vec3& out, std::string& error) const override;
    std::string SceneName() const override;
    bool LayoutFaults(std::string& out, std::string& error) const override;
    bool LogContains(const std::string& text) const override;

    Value PrefGet(const std::string& key) const override;
    void PrefSetInt(const std::string& key, int v) override;
    void PrefSetFloat(const std::string& key, float v) override;
    void PrefSetString(const std::string& key, const std::string& v) override;
    void PrefClear() override;

    bool Key(const std::string& name, bool down, std::string& error) override;
    bool Pad(const std::string& button, bool down, std::string& error) override;
    bool App(const std::string& event, std::string& error) override;
    bool Touch(int id, const std::string& phase, double x, double y, std::string& error) override;
    bool Accel(const glm::vec3& g, std::string& error) override;
    bool Screenshot(const std::string& file, std::string& error) override;
    bool Autopilot(bool on, std::string& error) override;
    bool Ads(const std::string& kind, const std::string& verb, double amount, std::string& error) override;

  private:
    // False with a "did you mean" when the registry has no type of the name.
    bool KnownType(const std::string& type, std::string& error) const;

    eng::App& app_;
};

}  // namespace eng
