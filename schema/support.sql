-- Development schema of the VOQ support database: the named rights of the
-- users. A right is a row whose NOME is the right's name and whose VALOR
-- names its holders (and, for PERMISSAO_CALCULO_PROMOCOES, the protected
-- promotion numbers); a row counts only when its ID is greater than 0.
-- Created with the default character set WIN1252, like the store databases.

CREATE TABLE PROPRIEDADE (
  ID    INTEGER NOT NULL,
  NOME  VARCHAR(60) NOT NULL,
  VALOR VARCHAR(4000),
  CONSTRAINT PK_PROPRIEDADE PRIMARY KEY (ID)
);

CREATE INDEX IX_PROPRIEDADE_NOME ON PROPRIEDADE (NOME);

-- Every ERP user reads the rights under his own name (the engine checks
-- the grants also embedded).
GRANT SELECT ON PROPRIEDADE TO PUBLIC;
