Año ¬ €
