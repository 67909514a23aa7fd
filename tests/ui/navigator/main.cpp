/*
 * Runs each registered Qt Test class in turn under one QApplication, exiting with 1 on any
 * failure.
 */
#include <QApplication>
#include <QTest>

#include "tests/ui/navigator/navigator_test.h"

namespace vantor::ui::test {

std::vector<TestFactory>& registeredTests() {
    // Built on the first call, so registrations during static initialisation work in any file
    // order.
    static std::vector<TestFactory> tests;
    return tests;
}

}  // namespace vantor::ui::test

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    for (const auto& make : vantor::ui::test::registeredTests()) {
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
