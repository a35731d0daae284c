#pragma once
// The save run: the calculation shown in the main window becomes the
// product row and calculation record of the typed code and of each of its
// promotion-table products, the 'NULO' promotion rows are purged (with the
// 90 000 ones, unless the store keeps those: stores::keeps90000Rows), and
// at a store with out-of-state prices (pricing::hasOutOfStatePrices) the
// run may go on to load the 50 000 table product with those prices for a
// second save.
//
// Refusals (no right for the 50 000 table, the first codes of the 70 000
// and 90 000 families, a margin not above 0 without the right) show their
// message and write nothing. Every write commits at once; a database error stops the run at
// that statement and is passed on, with the rows written before committed.
#include "workspace/WindowSubsystems.h"

namespace workspace {
class TFormPrincipal;
}

namespace persist {

// The run, on the database the window's connection is on.
workspace::SaveOutcome GravarCalculo(workspace::TFormPrincipal& w);

// Finishes the field being typed in as leaving it would (its exit handler
// recalculates). When that turns a margin above 0 into one not above 0 for a
// user who may save it (PermiteNegativo; without the right the save refuses
// it anyway), the window shows the new figures and asks "Ao concluir o
// campo X a margem passou de A para B. Gravar?" (No by default). False when
// the answer is No: nothing is to be saved.
bool FinishEditForSave(workspace::TFormPrincipal& w);

// The save button: the run whether or not a field was edited, with
// SemConfirmacao cleared and the field being typed in finished first
// (unless it is eCodigo).
void btGravarClick(workspace::TFormPrincipal& w);

}  // namespace persist
