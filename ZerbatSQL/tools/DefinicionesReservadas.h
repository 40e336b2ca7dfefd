#pragma once
// The definitions of the forms editor ("C1215", and "12_01" of older
// installations) are reserved to the user root: the record toolbar asks
// the special permission before their records are read, and opens their
// section's own statement whatever source it names. Registered with the
// form registry; called once by the start-up, a second call changes nothing.
void RegistrarDefinicionesReservadas();
