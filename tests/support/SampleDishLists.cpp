/*
 * Fixed six-meal sample lists for the day tests, each dish a name and two amounts.
 */
#include "SampleDishLists.h"

const DishLists FishList{{
    {{"Eggs", 1.5f, 13}, {"Omelette", 2, 20}},
    {{"Nuts", 4, 6}},
    {{"Salad", 6, 30}},
    {{"Cheese", 1, 7}},
    {{"Salmon", 0, 45}, {"Steak", 0, 60}},
    {{"Broccoli", 4, 3}},
}};

const DishLists MeatList{{
    {{"Bacon", 0, 12}},
    {{"Jerky", 3, 30}},
    {{"Chicken", 0, 40}},
    {{"Ham", 1, 10}},
    {{"Lamb", 0, 50}},
    {{"Spinach", 1, 3}},
}};
