-- The sample host's data source: a few orders, loaded into a SQLite file
-- each time the demonstration runs.  Statements end with a semicolon; the
-- rows of a statement that has result columns are printed.
CREATE TABLE orders (
    id       INTEGER,
    customer VARCHAR(24),
    quantity SMALLINT,
    amount   NUMERIC(10,2),
    placed   TIMESTAMP,
    due      DATE
);

INSERT INTO orders VALUES (1, 'Adler & Sohn', 12, 1234.5, '1995-07-04 21:05:03.25', '1995-08-01');
INSERT INTO orders VALUES (2, 'Brenner AG', 3, 89.99, '1995-07-05 08:30:00', '1995-07-31');
INSERT INTO orders VALUES (3, 'Caspari KG', -1, -250, '1995-07-06 14:15:30', NULL);
INSERT INTO orders VALUES (4, 'Dorn; Lange', 140, 1000000, '1996-02-29 00:00:00', '1996-03-29');
INSERT INTO orders VALUES (5, NULL, NULL, NULL, NULL, NULL);

SELECT id, customer, quantity, amount, placed, due FROM orders ORDER BY id;
