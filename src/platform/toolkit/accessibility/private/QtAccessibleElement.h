#pragma once

#include "platform/toolkit/accessibility/PNAccessibility.h"

#include <QAccessible>
#include <QPointer>

/// One element as Qt's accessibility sees it. It holds a view or a window weakly, and a part of a view strongly, as
/// nobody else does. Once the element has gone, it answers as an empty one.
class QtAccessibleElement final : public QAccessibleInterface,
                                  public QAccessibleActionInterface,
                                  public QAccessibleValueInterface {
public:
    /// `object` is the Qt window of a window, and null for every other element.
    QtAccessibleElement(const std::shared_ptr<PNAccessibility>& element, QObject* object);

    /// The visible window of the desktop in which an element lies, or null.
    static QWindow* windowOf(const PNAccessibility& element);
    bool standsFor(const PNAccessibility& other) const;

    bool isValid() const override;
    QObject* object() const override { return _object; }
    QWindow* window() const override { return windowOf(*element()); }
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant minimumValue() const override;
    QVariant maximumValue() const override;
    QVariant minimumStepSize() const override { return 0.0; }

private:
    /// Never null.
    std::shared_ptr<PNAccessibility> element() const;

    std::weak_ptr<PNAccessibility> _element;
    std::shared_ptr<PNAccessibility> _ownedPart;
    QPointer<QObject> _object;
};
