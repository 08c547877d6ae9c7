#pragma once
// Finds a control of a window by its object name (the original control name), as a person finds
// it by its caption: tests press the window's own buttons rather than reach into its members.

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace tnx::testing {

template <typename T>
T* control(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

}  // namespace tnx::testing
