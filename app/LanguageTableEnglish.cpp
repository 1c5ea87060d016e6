// Filled in by the language tables.
