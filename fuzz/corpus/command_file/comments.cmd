! mine
co1=10 ! green
co2=112
path="sets/"
