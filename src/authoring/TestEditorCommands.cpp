#include "TestEditorCommands.h"

#include "Frm_KiemTra.h"
#include "MDISoanBai.h"
#include "Windows.h"
#include "WorkspaceCommands.h"

#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

QRadioButton *optionOf(MDISoanBai &workspace, TestKind kind)
{
    switch (kind) {
    case TestKind::Match34:
        return workspace.Opt_KT3;
    case TestKind::Match45:
        return workspace.Opt_KT4;
    case TestKind::Choose:
        break;
    }
    return workspace.Opt_KT1;
}

// The loaded editor, or a new one tied to the workspace's kind options.
Frm_KiemTra *editorOf(MDISoanBai &workspace)
{
    if (auto *editor = Windows::find<Frm_KiemTra>())
        return editor;
    auto *editor = Windows::get<Frm_KiemTra>();
    QPointer<MDISoanBai> ws(&workspace);
    QObject::connect(editor, &Frm_KiemTra::kindOptionsEnabled, &workspace, [ws](bool enabled) {
        for (TestKind kind : AllTestKinds)
            optionOf(*ws, kind)->setEnabled(enabled);
    });
    // Selecting an option for a found test must not run the option's own command
    // again: the editor has already chosen the panel.
    QObject::connect(editor, &Frm_KiemTra::kindSelected, &workspace, [ws](int kind) {
        QRadioButton *option = optionOf(*ws, TestKind(kind));
        const QSignalBlocker quiet(option);
        option->setChecked(true);
    });
    return editor;
}

} // namespace

void RegisterTestEditorCommands()
{
    Windows::registerFactory(QStringLiteral("Frm_KiemTra"), [] { return new Frm_KiemTra; });
    WorkspaceCommands::setHandler(QStringLiteral("SSC_Open3"), [](Workspace &shown) {
        auto &workspace = static_cast<MDISoanBai &>(shown);
        Frm_KiemTra *editor = editorOf(workspace);
        workspace.showChild(editor);
        editor->Open();
    });
    // A kind chosen while the editor is closed only waits for it to open.
    const std::pair<const char *, TestKind> options[] = {
        {"Opt_KT1", TestKind::Choose}, {"Opt_KT3", TestKind::Match34}, {"Opt_KT4", TestKind::Match45}};
    for (const auto &[name, kind] : options) {
        WorkspaceCommands::setHandler(QLatin1String(name), [kind](Workspace &) {
            if (auto *editor = Windows::find<Frm_KiemTra>())
                editor->ChooseKind(kind);
        });
    }
}
