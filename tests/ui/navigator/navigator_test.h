#pragma once

#include <QListWidget>
#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace vantor::ui::test {

// Every Qt Test class of this program registers itself; main() runs them in turn.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<TestFactory>& registeredTests();

template <class T>
bool registerTest() {
    registeredTests().push_back([] { return std::make_unique<T>(); });
    return true;
}

inline QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.generic_string());
}

// Test tables write "%1" for the temporary tree.
inline QString under(QString text, const QString& tree) {
    return text.replace(u"%1"_qs, tree);
}

inline QStringList texts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i)->text());
    return out;
}

}  // namespace vantor::ui::test

#define VANTOR_REGISTER_TEST(Class) \
    [[maybe_unused]] static const bool Class##Registered = ::vantor::ui::test::registerTest<Class>()
