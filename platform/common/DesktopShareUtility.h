#pragma once

#include <string>
#include <vector>

#include "platform/Extensions.h"
#include "platform/SharePanel.h"
#include "platform/System.h"
#include "platform/Toast.h"

namespace pm {

// The desktop's share sheet: a shared text opens the share panel, which copies it only when asked;
// toasts show; text messages and picture shares are answered with a toast that the desktop cannot
// send them.
class DesktopShareUtility : public IExtension {
public:
    DesktopShareUtility(SharePanel& panel, Toast& toast, ILogSink& log);

    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) override;
    void setStatusListener(StatusListener listener) override;
    void dispose() override;

private:
    SharePanel& panel_;
    Toast& toast_;
    ILogSink& log_;
};

}  // namespace pm
