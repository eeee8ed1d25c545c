// A control with its first board page shown, and a board document that records the commands
// the frame leaves to it.
#pragma once

#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "frame/IkoMain.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

namespace vzxtest {

class RecordingDoc : public CWordDoc {
public:
    explicit RecordingDoc(std::vector<UINT>* log, bool* deleted = nullptr) : m_pDeleted(deleted) {
        MapCommandRange(30000, 60000, [log](UINT id) { log->push_back(id); });
    }
    ~RecordingDoc() override {
        if (m_pDeleted)
            *m_pDeleted = true;
    }

private:
    bool* m_pDeleted;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ctrl.resize(710, 500);
        m_ctrl.show();
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        Drain();
    }
    CIkoMain* F() { return m_ctrl.GetActiveFrame(); }

    CVornaZxCtrl m_ctrl;
};

} // namespace vzxtest
