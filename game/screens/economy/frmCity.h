#pragma once
// frmCity: the modal city screen for the city whose record index is iIndexOrt.
#include "game/screens/main/form.h"

class frmCityForm : public forms::Form {
protected:
    QWidget* createWidget() override;
};

inline forms::DefaultInstance<frmCityForm> frmCity;
