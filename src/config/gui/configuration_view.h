#pragma once

#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <functional>

#include "common/device_row.h"
#include "config/gui/configuration_value_editor.h"

class QStandardItemModel;

namespace quenda {

class ConfigurationListModel;
class Prompter;

// The configuration view: the selected device's parameters as class, parameter and value
// rows, drawn red while stale or modified, edited in place. A first click on a row focuses
// it; a click in the "Value" cell of the focused row opens the row's list of names or an
// edit box over the cell, and marks the row as modified.
class ConfigurationView final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigurationView)

public:
    static constexpr auto kEmptyText = "No Device is selected. Select a device.";
    static constexpr int kEmptyTextTop = 30;
    static constexpr int kClassWidth = 150;
    static constexpr int kParameterWidth = 172;
    static constexpr int kValueWidth = 175;

    using SelectedDevice = std::function<const DeviceRow*()>;

    explicit ConfigurationView(QWidget* parent = nullptr);

    void setListModel(ConfigurationListModel* list);
    ConfigurationListModel* listModel() const { return m_list; }
    // Where the view reads the selected device (its status and product id).
    void setSelectedDeviceSource(SelectedDevice source) { m_selectedDevice = std::move(source); }
    // Where a typed value that the row cannot store is reported.
    void setPrompter(Prompter* prompter) { m_prompter = prompter; }
    // The popup that a click on the "Detail Configuration" row opens.
    void setConfigureMenu(QMenu* menu) { m_configureMenu = menu; }
    QMenu* configureMenu() const { return m_configureMenu; }

    // Values can be edited only once the device's values have arrived and are not stale.
    bool isEditingAllowed() const;
    // The edit box while a value is being typed, nullptr otherwise.
    ConfigurationValueEditor* valueEditor() const { return m_editor; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const DeviceRow* selectedDevice() const;
    void applyColumnWidths();
    void focusRow(int row);
    bool isDetailConfigurationRow(int row) const;
    void editValue(int row);
    void chooseValue(int row);
    void openEditor(int row);
    void endEdit(int modelRow, const QString& text, bool commit);
    // The display row now showing the model row, or -1 when it is no longer shown.
    int displayRowOf(int modelRow) const;

    QStandardItemModel* m_emptyModel;
    ConfigurationListModel* m_list = nullptr;
    SelectedDevice m_selectedDevice;
    Prompter* m_prompter = nullptr;
    QPointer<QMenu> m_configureMenu;
    QPointer<ConfigurationValueEditor> m_editor;
};

}  // namespace quenda
