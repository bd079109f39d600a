#include "customers/Preferences.hpp"

void RestoreCustomerPreferences() {}

void SaveCustomerPreferences() {}
