#pragma once

#include <string>
#include <vector>

#include "platform/Extensions.h"
#include "platform/System.h"
#include "platform/Toast.h"

namespace pm {

// The desktop's share sheet: a shared text goes to the clipboard and a toast says so; toasts show;
// text messages and picture shares are answered with a toast that the desktop cannot send them.
class DesktopShareUtility : public IExtension {
public:
    DesktopShareUtility(ISystem& system, Toast& toast, ILogSink& log);

    nlohmann::json call(const std::string& name, const std::vector<nlohmann::json>& args) override;
    void setStatusListener(StatusListener listener) override;
    void dispose() override;

private:
    ISystem& system_;
    Toast& toast_;
    ILogSink& log_;
};

}  // namespace pm
