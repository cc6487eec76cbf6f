-- Takes out of a new shop's database the rows it starts with (the store row, the payment
-- modes, the card brands and the settings seeded): most tests describe a shop of their own. Tests of a shop's
-- first day keep them (BancoTeste::Esquema::LojaNova).
DELETE FROM loja;
ALTER TABLE loja AUTO_INCREMENT=1;
DELETE FROM modo_pag;
ALTER TABLE modo_pag AUTO_INCREMENT=1;
DELETE FROM bandeira_cartaocredito;
ALTER TABLE bandeira_cartaocredito AUTO_INCREMENT=1;
DELETE FROM config;
ALTER TABLE config AUTO_INCREMENT=1;
