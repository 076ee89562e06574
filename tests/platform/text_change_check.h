// The check that both hosts' change records are held to: the change the host tells, applied to
// the text before it, gives the text after it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/port.h"

// A known change applied to the text before it must give the text after it.
inline void ExpectChangeLeadsFromTo(const TextChange& change, const std::string& before, const std::string& now) {
    ASSERT_LE(change.position + change.removed, static_cast<int>(before.size())) << now;
    const size_t at = static_cast<size_t>(change.position);
    EXPECT_EQ(before.substr(0, at) + now.substr(at, static_cast<size_t>(change.inserted)) +
                  before.substr(at + static_cast<size_t>(change.removed)),
              now);
}
