#pragma once

// Applies each preference that the current customer's record holds to its control.
void RestoreCustomerPreferences();

// Writes the current desktop's preferences into the current customer's record.
void SaveCustomerPreferences();
