// The engine-side social interface that the Game Center adapter speaks to
// (authentication, achievements, scores, the service's own views). There is
// no such service on this desktop build: the offline platform, installed by
// default, refuses authentication and reports every call as failed, without
// any traffic. Owned by the game-services layer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace social {

class SocialPlatform {
 public:
  virtual ~SocialPlatform() = default;
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  // The ids of the player's achievements; empty when there are none.
  virtual void LoadAchievements(std::function<void(std::vector<std::string>)> done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double percent,
                              std::function<void(bool success)> done) = 0;
  virtual void ReportScore(long long score, const std::string& leaderboardId,
                           std::function<void(bool success)> done) = 0;
  virtual void LoadScores(const std::string& leaderboardId, std::function<void(std::vector<long long>)> done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI() = 0;
};

class OfflineSocialPlatform : public SocialPlatform {
 public:
  void Authenticate(std::function<void(bool)> done) override { done(false); }
  void LoadAchievements(std::function<void(std::vector<std::string>)> done) override { done({}); }
  void ReportProgress(const std::string&, double, std::function<void(bool)> done) override { done(false); }
  void ReportScore(long long, const std::string&, std::function<void(bool)> done) override { done(false); }
  void LoadScores(const std::string&, std::function<void(std::vector<long long>)> done) override { done({}); }
  void ShowAchievementsUI() override {}
  void ShowLeaderboardUI() override {}
};

// The platform in use (the offline one unless another was installed).
SocialPlatform& platform();
void setPlatform(std::shared_ptr<SocialPlatform> newPlatform);

}  // namespace social
