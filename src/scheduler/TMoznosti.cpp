/*
 * Builds the options dialog in code and carries SwitchOptions into its widgets and back. The
 * constructor creates the fields, lays them out and fills them with the defaults; a caller then
 * uses SetOptions() before showing the dialog and Options() after it was accepted. The dialog
 * stores nothing itself, so a rejected one changes only its own fields, which keep the edits until
 * the next SetOptions().
 */
#include "scheduler/TMoznosti.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The spin box takes its limits from the same range that Clamped() uses, so the dialog cannot
// yield a number that a later reading would alter.
QSpinBox* MakeSpin(SwitchOptions::Range range, const QString& unit, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(range.low, range.high);
    spin->setSuffix(unit);
    return spin;
}

}  // namespace

TMoznosti::TMoznosti(QWidget* mainWindow) : QDialog(mainWindow) {
    setWindowTitle(QStringLiteral("Možnosti"));
    setModal(true);
    const QString seconds = QStringLiteral(" s");
    const QString minutes = QStringLiteral(" min");
    Varovani = MakeSpin(SwitchOptions::kWarning, seconds, this);
    // Qt shows the special text in place of the number at the spin box's minimum, here 0. It fits
    // only ranges that begin at 0, which is why the postponement and the track limit, beginning at
    // 1, have none.
    Varovani->setSpecialValueText(QStringLiteral("nevarovat"));
    Odlozit = MakeSpin(SwitchOptions::kPostpone, minutes, this);
    Ztlumeni = MakeSpin(SwitchOptions::kFade, seconds, this);
    Ztlumeni->setSpecialValueText(QStringLiteral("neztlumovat"));
    Dohrat = new QCheckBox(QStringLiteral("Před akcí dohrát skladbu"), this);
    DohratMax = MakeSpin(SwitchOptions::kFinishMax, minutes, this);
    connect(Dohrat, &QCheckBox::toggled, DohratMax, &QWidget::setEnabled);
    Aktivita = new QCheckBox(QStringLiteral("Odložit, když jsem u počítače"), this);
    Prodleva = MakeSpin(SwitchOptions::kGrace, minutes, this);
    Prodleva->setSpecialValueText(QStringLiteral("nečekat"));
    Pokracovat = new QCheckBox(QStringLiteral("Příště pokračovat, kde jsem usnul"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Varovat před akcí:"), Varovani);
    form->addRow(QStringLiteral("Odložit o:"), Odlozit);
    form->addRow(QStringLiteral("Ztlumit hudbu před akcí:"), Ztlumeni);
    form->addRow(Dohrat);
    form->addRow(QStringLiteral("Na konec skladby čekat nejvýše:"), DohratMax);
    form->addRow(QStringLiteral("Po zastavení hudby počkat s akcí:"), Prodleva);
    form->addRow(Aktivita);
    form->addRow(Pokracovat);

    auto* buttons = new QDialogButtonBox(this);
    OK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Zrusit = buttons->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);
    OK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Must come after every field exists, since it writes to all of them.
    SetOptions(SwitchOptions());
}

void TMoznosti::SetOptions(const SwitchOptions& options) {
    // Clamped first, so the fields show the same limits whatever the caller passes.
    const SwitchOptions clamped = options.Clamped();
    Varovani->setValue(clamped.warningSeconds);
    Odlozit->setValue(clamped.postponeMinutes);
    Ztlumeni->setValue(clamped.fadeSeconds);
    Dohrat->setChecked(clamped.finishTrack);
    DohratMax->setValue(clamped.finishTrackMaxMinutes);
    // Set directly as well as through the toggled signal: setChecked() emits nothing when the
    // state stays the same, as with the new, unchecked box and finishTrack false.
    DohratMax->setEnabled(clamped.finishTrack);
    Aktivita->setChecked(clamped.activityPostpones);
    Prodleva->setValue(clamped.graceMinutes);
    Pokracovat->setChecked(clamped.resumeWhereStopped);
}

SwitchOptions TMoznosti::Options() const {
    SwitchOptions options;
    options.warningSeconds = Varovani->value();
    options.postponeMinutes = Odlozit->value();
    options.fadeSeconds = Ztlumeni->value();
    options.finishTrack = Dohrat->isChecked();
    // Read even while the field is disabled, so the chosen limit survives turning the track option
    // off and on.
    options.finishTrackMaxMinutes = DohratMax->value();
    options.activityPostpones = Aktivita->isChecked();
    options.graceMinutes = Prodleva->value();
    options.resumeWhereStopped = Pokracovat->isChecked();
    return options;
}
