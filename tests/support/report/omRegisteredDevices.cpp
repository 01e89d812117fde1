// Every test program that prints registers the devices before its first
// test, as the request client does at start.
#include "platform/report/view/omReportDevices.h"

#include <gtest/gtest.h>

namespace {

class RegisteredDevices : public ::testing::Environment {
public:
    void SetUp() override { omreport::registerReportDevices(); }
};

const auto *const registered = ::testing::AddGlobalTestEnvironment(new RegisteredDevices);

}  // namespace
