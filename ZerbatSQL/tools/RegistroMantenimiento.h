#pragma once
// Joins the maintenance commands (configuration backup, changing a
// document's date or warehouse, renumbering and numbering control, hidden
// products, the posting repair tools) to their menu entries; the start-up
// calls it before the main window is built. Each runs on the session in
// force and its data environment.
void RegistrarComandosMantenimiento();
