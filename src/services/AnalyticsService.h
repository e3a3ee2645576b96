#pragma once
// The analytics SDK as the game uses it: one activation per launch, ad revenue records
// and named events. Reports never fail the caller; problems are logged.
#include <map>
#include <string>

namespace svc {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // `firstActivationAsUpdate`: count this device's first activation as an update of an
  // existing installation rather than a new one.
  virtual void Activate(const std::string& apiKey, bool firstActivationAsUpdate) = 0;
  virtual void ReportAdRevenue(double amount, const std::string& currency) = 0;
  virtual void TrackEvent(const std::string& name,
                          const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace svc
