#pragma once
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

// Presses Tab from the focus widget once per entry and expects the focus to reach each entry in turn
// (a control or one of its children, for controls made of several widgets).
inline void expectTabOrder(const std::vector<QWidget*>& order) {
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_TRUE(focus == next || next->isAncestorOf(focus))
            << "expected " << next->objectName().toStdString() << ", got " << focus->objectName().toStdString();
    }
}
