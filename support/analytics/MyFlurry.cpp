#include "support/analytics/MyFlurry.h"

#include "support/analytics/MyFlurryForAndroid.h"
#include "support/analytics/MyFlurryForIos.h"
#include "support/model/LibConsts.h"

namespace pm {

void MyFlurry::initialize() {
    if (impl_) return;
    if (LibConsts::isIOS) {
        impl_ = std::make_unique<MyFlurryForIos>();
    } else {
        impl_ = std::make_unique<MyFlurryForAndroid>();
    }
    impl_->initialize();
}

void MyFlurry::dispose() {
    if (impl_) impl_->dispose();
}

Iflurry* MyFlurry::operator->() {
    if (impl_) return impl_.get();
    // Never initialized, so it has no extension and every operation does nothing.
    static MyFlurryForAndroid none;
    return &none;
}

}  // namespace pm
