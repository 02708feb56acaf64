/*
 * Passes both arguments to TfrmLogin and adds no behaviour here.
 */
#include "users/ufrmLoginA.h"

TfrmLoginA::TfrmLoginA(TfrmLeftBar* aLeftBar, QWidget* parent) : TfrmLogin(aLeftBar, parent) {}
