-- Orders by customer, July 1995 to February 1996
-- The sample host's data source: 300 orders, loaded into a SQLite file each
-- time the demonstration runs.  Statements end with a semicolon; the rows of
-- the last statement that has result columns become the report.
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
INSERT INTO orders VALUES (4, 'Dorn; Lange', 140, 100000, '1996-02-29 00:00:00', '1996-03-29');
INSERT INTO orders VALUES (5, NULL, NULL, NULL, NULL, NULL);

-- The rest of the orders, made up from their numbers: every seventh one is
-- a credit note, shown in red.
WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO orders
SELECT i,
       CASE i % 9 WHEN 0 THEN 'Adler & Sohn' WHEN 1 THEN 'Brenner AG' WHEN 2 THEN 'Caspari KG'
                  WHEN 3 THEN 'Dorn; Lange' WHEN 4 THEN 'Eberhardt Papierwaren'
                  WHEN 5 THEN 'Fischer & Toechter' WHEN 6 THEN 'Gutenberg Druck'
                  WHEN 7 THEN 'Hansen Buerobedarf' ELSE 'Imhoff Verlag' END,
       1 + (i * 37) % 150,
       CASE WHEN i % 7 = 0 THEN -((i * 7919) % 50000) / 100.0
            ELSE ((i * 7919) % 500000) * (1 + i % 9) / 300.0 END,
       datetime('1995-07-01 08:00:00', '+' || (i * 17) || ' hours', '+' || (i * 7 % 60) || ' minutes'),
       date('1995-07-01', '+' || (i * 17 / 24 + 30) || ' days')
FROM n;

SELECT id, customer, quantity, amount, placed, due FROM orders ORDER BY id;
